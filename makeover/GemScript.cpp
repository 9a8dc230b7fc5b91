/*
 * Turns pointer events into moving, selecting or removing one gem. A press stores its finger,
 * Update adds up that finger's touch time, and reaching `holdTime` calls Delete. A drag by that
 * finger, its end or its disappearance resets the stored finger to -1, which stops the count until
 * the next press.
 */
#include "makeover/GemScript.h"

#include "core/data/Registry.h"
#include "core/platform/Input.h"
#include "core/ui/Camera.h"
#include "makeover/GameManager.h"

namespace makeover {

void GemScript::Describe(core::TypeBuilder<GemScript>& t) {
  t.Field("content", &GemScript::content);
  t.Field("holdTime", &GemScript::holdTime);
}

void GemScript::Delete() {
  // A placed gem only hides, so that undo can bring it back.
  GameManager* gm = GameManager::instance.Get();
  // With no controller, or for a gem it did not place, the object is destroyed for good.
  if (gm && gm->GemRemoved(Object())) return;
  core::SceneObject::Destroy(&Object());
}

void GemScript::OnPointerDown(core::PointerEventData& e) {
  pressedFinger_ = e.pointerId;
  acumTime = 0;
}

void GemScript::OnDrag(core::PointerEventData& e) {
  // A press that moves the gem is no long press.
  if (e.pointerId == pressedFinger_) {
    pressedFinger_ = -1;
    acumTime = 0;
  }
  core::Camera* cam = core::Camera::Main();
  core::Vector3 w = cam ? cam->ScreenToWorldPoint(e.position) : core::Vector3(e.position);
  w.z = 0;
  GetTransform().SetPosition(w);
}

void GemScript::OnSelect(core::PointerEventData&) {
  if (core::SceneObject* c = content.Get()) c->SetActive(true);
}

void GemScript::OnDeselect(core::PointerEventData&) {
  if (core::SceneObject* c = content.Get()) c->SetActive(false);
}

void GemScript::Update() {
  if (pressedFinger_ < 0) return;
  const int count = core::Input::TouchCount();
  for (int i = 0; i < count; ++i) {
    core::Touch t = core::Input::GetTouch(i);
    if (t.fingerId != pressedFinger_) continue;
    acumTime += t.deltaTime;
    if (acumTime >= holdTime) {
      // Cleared before Delete because a placed gem is only hidden: once undo shows it again, the
      // old press must not go on counting.
      pressedFinger_ = -1;
      Delete();
      return;
    }
    if (t.phase == core::PointerPhase::Ended || t.phase == core::PointerPhase::Canceled) {
      acumTime = 0;
      pressedFinger_ = -1;
    }
    return;
  }
  // The finger is gone without us seeing it end.
  acumTime = 0;
  pressedFinger_ = -1;
}

}  // namespace makeover
