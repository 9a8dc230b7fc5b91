#pragma once
// What a pointer handler is told. The object pointers are valid during the
// handler call; a handler that keeps the data (tools store the last event)
// must not rely on them later.
#include "core/math/Math.h"

namespace core {

class Camera;
class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 pressPosition;  // where the current press began
  Vector2 delta;          // movement since the previous event of this pointer
  int clickCount = 0;     // presses in quick succession (1 for a single tap)
  double clickTime = 0;   // real time of the last press
  const Camera* pressEventCamera = nullptr;  // camera of the canvas hit at press (null: screen space)
  const Camera* enterEventCamera = nullptr;  // camera of the canvas under the pointer now
  SceneObject* pointerPress = nullptr;   // the object that took the press
  SceneObject* pointerDrag = nullptr;    // the object that takes the drag
  SceneObject* pointerEnter = nullptr;   // the topmost object under the pointer
  SceneObject* rawPointerPress = nullptr;  // the object hit at press, before bubbling
  bool dragging = false;
  bool eligibleForClick = false;
  // A drag target may clear this on potential-drag to follow the pointer at once.
  bool useDragThreshold = true;
  // Set by a handler that consumed the event; nothing bubbles further anyway.
  bool used = false;
};

}  // namespace core
