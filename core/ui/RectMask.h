#pragma once
// Clips the object's children to its rectangle (the scroll view's viewport
// uses it). Drawing clips to the screen-aligned bounds of the rectangle;
// hit tests use the exact rectangle.
#include "core/math/Math.h"
#include "core/scene/Component.h"

namespace core {

class RectMask : public Component {
 public:
  // Screen-aligned bounds of the rectangle, in screen pixels.
  Rect ScreenBounds() const;
  // Whether a screen point lies inside the (possibly rotated) rectangle.
  bool Contains(Vector2 screen) const;
};

}  // namespace core
