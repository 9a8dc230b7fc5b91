/*
 * Scales an object's children up from nothing and back down, then hides the object with a delayed
 * call timed to match.
 */
#include "makeover/ParticleEffect.h"

#include "core/anim/Tween.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"

namespace makeover {

void ParticleEffect::Describe(core::TypeBuilder<ParticleEffect>& t) { t.Field("duration", &ParticleEffect::duration); }

void ParticleEffect::Play() {
  ++plays_;
  playing_ = true;
  Object().SetActive(true);
  for (auto& child : Object().Children()) {
    core::Transform& tr = child->GetTransform();
    core::Tweens::Kill(&tr.Object());
    tr.SetLocalScale({0, 0, 1});
    core::Sequence s = core::Tweens::NewSequence();
    s.Append(core::Tweens::Scale(tr, 1.0f, duration * 0.3f).SetEase(core::Ease::OutBack))
        .Append(core::Tweens::Scale(tr, 0.0f, duration * 0.7f).SetEase(core::Ease::InQuad))
        .SetTarget(&tr.Object());
  }
  // A replay at 1.0 s into a 1.2 s burst would otherwise be hidden at 1.2 s by the earlier call.
  CancelInvoke(stop_);
  stop_ = Invoke(duration, [this] {
    playing_ = false;
    Object().SetActive(false);
  });
}

}  // namespace makeover
