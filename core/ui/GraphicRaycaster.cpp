/*
 * Finds the graphics of one root canvas that lie under a screen point. The tree is walked in
 * drawing order with a rising depth, so of two hits the one with the larger depth was drawn later
 * and is on top. Hits are appended to the caller's list, which may already hold others.
 */
#include "core/ui/GraphicRaycaster.h"

#include <algorithm>

#include "core/data/Registry.h"
#include "core/platform/Device.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Canvas.h"
#include "core/ui/Graphic.h"
#include "core/ui/OpacityGroup.h"
#include "core/ui/RectMask.h"

namespace core {


namespace {

struct HitWalk {
  Vector2 screen;
  int sortingOrder;
  std::vector<RaycastHit>& out;
  int depth = 0;

  // Depth counts every graphic in drawing order, hit or not.
  void Visit(SceneObject& obj, bool blocks) {
    if (!obj.ActiveSelf() || obj.IsDestroyed()) return;
    for (auto& c : obj.Components()) {
      auto* g = dynamic_cast<OpacityGroup*>(c.get());
      if (!g || !g->Enabled() || !g->IsAlive()) continue;
      // ignoreParentGroups lets a group take hits again below one that blocks none.
      blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    }
    bool masked = false;
    for (auto& c : obj.Components()) {
      if (auto* m = dynamic_cast<RectMask*>(c.get()); m && m->Enabled() && m->IsAlive() && !m->Contains(screen))
        masked = true;
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->Enabled() || !g->IsAlive()) continue;
      ++depth;
      if (!blocks || !g->raycastTarget) continue;
      Vector2 local;
      // A transform that cannot be inverted gives no local point and so no hit.
      if (obj.GetTransform().InverseTransformPoint(screen, local) && g->HitTestLocal(local))
        out.push_back({&obj, sortingOrder, depth, nullptr});
    }
    if (masked) return;  // the point is clipped away for everything below
    for (size_t i = 0; i < obj.ChildCount(); ++i) Visit(*obj.Child(i), blocks);
  }
};

}  // namespace

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastHit>& out) const {
  if (!IsActiveAndEnabled()) return;
  Canvas* canvas = Object().GetComponent<Canvas>();
  if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) return;
  // A second raycaster on the same canvas stays quiet.
  for (auto& c : Object().Components())
    if (auto* r = dynamic_cast<GraphicRaycaster*>(c.get()); r && r->IsActiveAndEnabled()) {
      if (r != this) return;
      break;
    }
  // BuildDrawList may have laid the canvas out for another size, so the device's size is applied
  // again before testing.
  canvas->ApplyLayout(Device::ScreenSize());
  // Canvases of equal sortingOrder draw in scene order: later ones count as higher.
  auto order = Canvas::DrawOrder();
  int rank = static_cast<int>(std::find(order.begin(), order.end(), canvas) - order.begin());
  HitWalk walk{screen, canvas->sortingOrder, out};
  // Gives each canvas its own depth range: rank 1 starts counting at 1,000,001, above rank 0 as
  // long as that one has at most a million graphics.
  walk.depth = rank * 1'000'000;
  walk.Visit(Object(), true);
}

}  // namespace core
