/*
 * Gives the mask's rectangle in two forms, a bounding box and an exact point test.
 */
#include "core/ui/RectMask.h"

#include <algorithm>

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Camera.h"

namespace core {


Rect RectMask::ScreenBounds() const {
  auto c = GetTransform().WorldCorners();
  // Starting from a real corner keeps the box correct wherever the rectangle lies.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectMask::Contains(Vector2 screen) const {
  return Camera::RectangleContainsScreenPoint(GetTransform(), screen, nullptr);
}

}  // namespace core
