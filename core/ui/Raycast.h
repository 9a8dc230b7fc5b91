#pragma once
// What the pointer is over. Canvases register a raycaster that lists the
// widgets under a screen point; the event system asks every raycaster and
// sends events to the topmost hit.
#include <vector>

#include "core/math/Math.h"

namespace core {

class SceneObject;
class Camera;

struct RaycastHit {
  SceneObject* object = nullptr;  // the widget's object
  int sortingOrder = 0;           // of its canvas: higher is drawn later
  int depth = 0;                  // draw index inside the canvas: higher is drawn later
  const Camera* camera = nullptr; // camera of its canvas (null: screen space)
};

class Raycaster {
 public:
  Raycaster();
  virtual ~Raycaster();
  Raycaster(const Raycaster&) = delete;
  Raycaster& operator=(const Raycaster&) = delete;
  // Appends the hits under `screen` (pixels, origin bottom-left) in any order.
  virtual void Raycast(Vector2 screen, std::vector<RaycastHit>& out) const = 0;

  static const std::vector<Raycaster*>& All();
  // Every hit under the point, topmost first.
  static std::vector<RaycastHit> RaycastAll(Vector2 screen);
};

}  // namespace core
