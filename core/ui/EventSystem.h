#pragma once
// Turns the frame's raw pointer events into widget events: down, up, click,
// drag begin/step/end, enter, exit, select and deselect.
//
// What is under a pointer is the topmost raycast hit; it blocks everything
// below it even when it answers nothing (a full-screen backdrop catches
// touches). From that object an event goes up the parents to the nearest one
// with a live handler for it.
//   down   -> nearest down handler (or, if none, the nearest click handler)
//   up     -> the object that took the down, wherever the pointer is
//   click  -> on release, when the nearest click handler under the pointer is
//             the object that took the down
//   drag   -> nearest drag handler above the pressed hit; begins after the
//             pointer moved pixelDragThreshold pixels, then follows the
//             pointer anywhere. A drag taken by another object than the one
//             pressed (a list scrolled from one of its buttons) releases the
//             press: that press gets its up and no click.
//   enter/exit -> every object of the hovered chain that changes, as the
//             pointer moves (also while dragging)
//   select -> the nearest select handler hit by a down; a down elsewhere
//             deselects.
#include <map>
#include <vector>

#include "core/Engine.h"
#include "core/platform/Input.h"
#include "core/scene/Ref.h"
#include "core/ui/Handlers.h"
#include "core/ui/PointerEventData.h"

namespace core {

class SceneObject;
class Transform;
class Camera;

class EventSystem : public System {
 public:
  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The live event system (the first one created), or null.
  static EventSystem* Current();

  void Update() override;
  void Shutdown() override;
  // Every frame while a pointer is pressed; otherwise new input wakes it.
  double SecondsUntilDue() const override;

  // Movement in pixels before a press turns into a drag.
  float pixelDragThreshold = 10;
  // Presses closer than this (real seconds) count up clickCount.
  float multiClickTime = 0.3f;

  SceneObject* CurrentSelected() const { return selected_.Get(); }
  // Deselects the old selection and selects `obj` (null: none).
  void SetSelected(SceneObject* obj);

  // What a pointer is over / pressing / dragging now (null when nothing).
  SceneObject* PointerEnter(int pointerId) const;
  SceneObject* PointerPress(int pointerId) const;
  SceneObject* PointerDrag(int pointerId) const;
  bool IsDragging(int pointerId) const;
  // True when any pointer is over a raycast target.
  bool IsPointerOverObject() const;
  // The object a press at `screen` would go to now (its down handler, or
  // else its click handler); null when it would go to nothing.
  static SceneObject* PressTargetAt(Vector2 screen);

  // Screen point into `rect`'s local space (relative to its pivot) through
  // `cam` (null: screen space). False when the rect cannot be inverted.
  static bool ScreenToLocal(const Transform& rect, Vector2 screen, const Camera* cam, Vector2& local);

 private:
  struct Pointer {
    PointerEventData data;
    Ref<SceneObject> press, rawPress, drag, enter, lastPress;
    std::vector<Ref<SceneObject>> hovered;  // the chain under the pointer, hit first
    bool pressed = false;
  };

  void Process(const PointerEvent& e);
  void Move(Pointer& p, Vector2 position);
  void Press(Pointer& p);
  void Release(Pointer& p, bool canceled);
  void Hover(Pointer& p, SceneObject* hit);
  void SetSelected(SceneObject* obj, Pointer* p);
  void Refresh(Pointer& p);
  void Sync(Pointer& p);

  std::map<int, Pointer> pointers_;
  Ref<SceneObject> selected_;
  uint64_t lastFrame_ = ~uint64_t{0};
};

}  // namespace core
