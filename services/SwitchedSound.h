#pragma once
// A scene sound (a tool's brush, wash, sparkle, pop) that plays while its
// object is shown, only when the player's effects switch is on (the one
// with the speaker icon, which also silences clicks and voices; stored as
// "MusicVolume", the music source carrying the short effects), and stops as
// soon as the switch goes off.
#include <memory>

#include "core/audio/AudioClip.h"
#include "core/audio/AudioSource.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"

namespace services {

class SwitchedSound : public core::Component {
 public:
  static void Describe(core::TypeBuilder<SwitchedSound>& t);
  std::shared_ptr<core::AudioClip> clip;
  bool loop = false;
  float volume = 0.8f;

  static bool EffectsOn();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  core::Ref<core::AudioSource> source_;
};

}  // namespace services
