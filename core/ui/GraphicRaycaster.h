#pragma once
// Lists the graphics of its canvas under a screen point. Every canvas gets
// one when it wakes (data files may also add it; one per canvas answers).
#include "core/scene/Component.h"
#include "core/ui/Raycast.h"

namespace core {

class GraphicRaycaster : public Component, public Raycaster {
 public:
  // Hits are graphics with raycastTarget whose rectangle holds the point,
  // inside every RectMask above them, not under an OpacityGroup that lets
  // raycasts through, on active objects.
  void Raycast(Vector2 screen, std::vector<RaycastHit>& out) const override;
};

}  // namespace core
