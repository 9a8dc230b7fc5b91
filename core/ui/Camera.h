#pragma once
// The camera that maps screen points to scene points. The default camera is
// orthographic with world units = screen pixels (an identity mapping); a
// scene may carry a Camera component with an orthographic size to zoom.
#include "core/math/Math.h"
#include "core/scene/Component.h"

namespace core {

class Transform;

class Camera : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& t);
  // Half the visible height in world units; 0 = one unit per screen pixel
  // with the screen's bottom-left corner at the world origin.
  float orthographicSize = 0;

  // The camera tagged "MainCamera" (or the first live camera); when the
  // scene has none, the built-in identity camera, which sits on no object.
  static Camera* Main();

  Vector2 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector2 screen) const;

  // The point of `rect`'s own space (relative to its pivot) under the screen
  // point; `cam` null means a screen-space canvas (world = screen). False
  // when the rect's transform cannot be inverted (a zero scale).
  static bool ScreenPointToLocalPointInRectangle(const Transform& rect, Vector2 screen,
                                                 const Camera* cam, Vector2& local);
  // Whether the screen point lies inside the rect's rectangle.
  static bool RectangleContainsScreenPoint(const Transform& rect, Vector2 screen, const Camera* cam);

  bool IsBuiltIn() const { return builtIn_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool builtIn_ = false;
};

}  // namespace core
