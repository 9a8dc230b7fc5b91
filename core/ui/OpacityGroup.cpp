/*
 * Answers what the groups at and above an object add up to: the two flags are combined with "and",
 * the alphas are multiplied. All three queries share one walk up the parents and hold no cached
 * state, so a change to a group shows at the next query.
 */
#include "core/ui/OpacityGroup.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"

namespace core {

void OpacityGroup::Describe(TypeBuilder<OpacityGroup>& t) {
  t.Field("alpha", &OpacityGroup::alpha);
  t.Field("interactable", &OpacityGroup::interactable);
  t.Field("blocksRaycasts", &OpacityGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &OpacityGroup::ignoreParentGroups);
}

namespace {
// Visits the enabled groups from the object upwards until one ignores the
// groups above it.
template <class F>
void ForGroups(const SceneObject& obj, F&& fn) {
  for (const SceneObject* o = &obj; o; o = o->Parent()) {
    bool stop = false;
    for (auto& c : o->Components()) {
      auto* g = dynamic_cast<const OpacityGroup*>(c.get());
      // A disabled group neither counts nor stops the walk.
      if (!g || !g->Enabled() || !g->IsAlive()) continue;
      fn(*g);
      // The group that ignores its parents still counts itself.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

bool OpacityGroup::Interactable(const SceneObject& obj) {
  bool on = true;
  ForGroups(obj, [&](const OpacityGroup& g) { on = on && g.interactable; });
  return on;
}

bool OpacityGroup::BlocksRaycasts(const SceneObject& obj) {
  bool on = true;
  ForGroups(obj, [&](const OpacityGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

float OpacityGroup::EffectiveAlpha(const SceneObject& obj) {
  float a = 1;
  // Two groups at 0.5 give 0.25; an alpha above 1 cannot brighten.
  ForGroups(obj, [&](const OpacityGroup& g) { a *= Clamp01(g.alpha); });
  return a;
}

}  // namespace core
