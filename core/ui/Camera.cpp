/*
 * Converts points between screen pixels and world units and tests them against rectangles. Cameras
 * list themselves while enabled, and Main picks one from that list or falls back to a static
 * identity camera.
 */
#include "core/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "core/data/Registry.h"
#include "core/platform/Device.h"
#include "core/scene/SceneObject.h"

namespace core {
namespace {
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& t) { t.Field("orthographicSize", &Camera::orthographicSize); }

void Camera::OnEnable() { LiveCameras().push_back(this); }
void Camera::OnDisable() { std::erase(LiveCameras(), this); }
// Erasing a camera that OnDisable already removed changes nothing; no destroyed camera may stay
// listed, as Main dereferences each pointer.
void Camera::OnDestroy() { std::erase(LiveCameras(), this); }

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : LiveCameras()) {
    if (!c->IsActiveAndEnabled()) continue;
    // The tag wins at any position; otherwise the active camera listed earliest is used.
    if (c->Object().tag == "MainCamera") return c;
    if (!first) first = c;
  }
  if (first) return first;
  static Camera builtIn;
  // The flag makes both conversions return before GetTransform, as this camera sits on no object.
  builtIn.builtIn_ = true;
  return &builtIn;
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  if (builtIn_ || orthographicSize <= 0) return world.xy();
  Vector2 screen = Device::ScreenSize();
  // A size of 5 on a screen 1000 pixels high gives 0.01 units per pixel, so a point 1 unit right
  // of the camera lands 100 pixels right of the centre. The max avoids dividing by a zero height.
  float unitsPerPixel = 2 * orthographicSize / std::max(1.0f, screen.y);
  Vector2 centre = GetTransform().Position().xy();
  return (world.xy() - centre) / unitsPerPixel + screen / 2;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
  if (builtIn_ || orthographicSize <= 0) return Vector3(screen);
  Vector2 size = Device::ScreenSize();
  float unitsPerPixel = 2 * orthographicSize / std::max(1.0f, size.y);
  Vector2 centre = GetTransform().Position().xy();
  return Vector3((screen - size / 2) * unitsPerPixel + centre);
}

bool Camera::ScreenPointToLocalPointInRectangle(const Transform& rect, Vector2 screen, const Camera* cam,
                                                Vector2& local) {
  Vector2 world = cam ? cam->ScreenToWorldPoint(screen).xy() : screen;
  return rect.InverseTransformPoint(world, local);
}

bool Camera::RectangleContainsScreenPoint(const Transform& rect, Vector2 screen, const Camera* cam) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
  return rect.LocalRect().Contains(local);
}

}  // namespace core
