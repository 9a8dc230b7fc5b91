#pragma once
// Makes the character blink: its own object (the eyelids) is shown for
// closeEyesTime, then hidden for openEyesTime (or a random 0.5 to 2 s), on
// game time, for as long as the object lives.
#include "core/scene/Component.h"

namespace makeover {

class BlinkScript : public core::Component {
 public:
  static void Describe(core::TypeBuilder<BlinkScript>& t);
  bool isStart = false;       // the next step closes the eyes
  float closeEyesTime = 0.2f;  // seconds the eyes stay closed
  float openEyesTime = 0.2f;   // seconds they stay open unless isRandom
  bool isRandom = false;
  float rand = 0;  // the last random open time drawn

  // One step of the cycle; schedules the next.
  void showBlink();
  // Eyes closed right now open at once (the cycle goes on from there): a
  // picture is about to be taken. Open eyes stay as they are.
  void OpenEyes();
  static void OpenEveryEye();

  void Start() override;
  void OnDestroy() override;

  static constexpr float kRandomOpenMin = 0.5f;
  static constexpr float kRandomOpenMax = 2.0f;

 private:
  core::CallHandle next_;
};

}  // namespace makeover
