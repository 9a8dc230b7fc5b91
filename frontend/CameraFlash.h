#pragma once
// The camera's flash: a white sheet over the whole screen that fades out in
// a moment. It is shown only after the picture's pixels were taken, so it is
// never in the picture, and it never catches a touch.
#include "core/anim/Tween.h"
#include "core/scene/Component.h"

namespace frontend {

class CameraFlash : public core::Component {
 public:
  static void Describe(core::TypeBuilder<CameraFlash>& t);
  float flashSeconds = 0.35f;  // real time: a paused game still flashes

  void Play();
  void OnDisable() override;

 private:
  core::Tween fade_;
};

}  // namespace frontend
