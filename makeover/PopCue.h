#pragma once
// A cue that catches a child's eye: shown, it pops up from small with a
// little overshoot, then may keep pulsing and may hide itself again after a
// while. Play() pops it again even when it is already shown. A cue that
// belongs to a button (a glow behind the arrow that leads on) goes away
// once the button is tapped or can no longer be used.
#include "core/anim/Tween.h"
#include "core/math/Math.h"
#include "core/scene/Component.h"
#include "core/scene/Event.h"
#include "core/scene/Ref.h"
#include "core/ui/Button.h"

namespace makeover {

class PopCue : public core::Component {
 public:
  static void Describe(core::TypeBuilder<PopCue>& t);
  float popFrom = 0.4f;      // share of its own size it pops up from
  float popSeconds = 0.35f;  // game time
  float pulseScale = 0;      // > 1: keeps pulsing up to this share of its size
  float pulseSeconds = 0.6f;
  float showSeconds = 0;     // > 0: hides itself that long after showing
  core::Ref<core::Button> endsWith;

  void Play();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Hide();
  void Stop();

  core::Vector3 size_{1, 1, 1};
  core::Tween pop_;
  core::Tween pulse_;
  core::CallHandle hide_;
  core::Subscription clicked_;
};

}  // namespace makeover
