/*
 * Runs a two-step cycle on the component's own object: showBlink flips isStart, shows or hides the
 * object and schedules its own next call. Start sets isStart first, so the cycle begins with the
 * eyelids shown.
 */
#include "makeover/BlinkScript.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/util/Random.h"

namespace makeover {

void BlinkScript::Describe(core::TypeBuilder<BlinkScript>& t) {
  t.Field("closeEyesTime", &BlinkScript::closeEyesTime);
  t.Field("openEyesTime", &BlinkScript::openEyesTime);
  t.Field("isRandom", &BlinkScript::isRandom);
}

void BlinkScript::Start() {
  isStart = true;
  showBlink();
}

void BlinkScript::showBlink() {
  double delay;
  if (isStart) {
    isStart = false;
    Object().SetActive(true);
    delay = closeEyesTime;
  } else {
    isStart = true;
    Object().SetActive(false);
    rand = core::Random::Range(kRandomOpenMin, kRandomOpenMax);
    delay = isRandom ? rand : openEyesTime;
  }
  // Owned by this component: it ends with it and never touches anyone
  // else's pending calls.
  CancelInvoke(next_);
  next_ = Invoke(delay, [this] { showBlink(); });
}

void BlinkScript::OpenEyes() {
  // With isStart false and the object shown, showBlink takes its opening branch. It also replaces
  // the pending call, so one chain of steps keeps running.
  if (!isStart && Object().ActiveSelf()) showBlink();
}

void BlinkScript::OpenEveryEye() {
  for (BlinkScript* b : core::SceneObject::FindObjectsOfType<BlinkScript>(true)) b->OpenEyes();
}

void BlinkScript::OnDestroy() { CancelAllInvokes(); }

}  // namespace makeover
