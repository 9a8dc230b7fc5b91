#pragma once
// The makeover's sound manager: short effects (the click every button plays,
// the camera, the voice cues) on the music source, background tracks on the
// sounds source, each switched on or off by a stored key. It lives for the
// whole run; copies in later scenes remove themselves.
#include <memory>
#include <string_view>

#include "core/audio/AudioClip.h"
#include "core/audio/AudioSource.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Toggle.h"

namespace services {

class MusicManager : public core::Component {
 public:
  static void Describe(core::TypeBuilder<MusicManager>& t);
  static core::InstanceSlot<MusicManager> instance;

  core::Ref<core::AudioSource> musicAudioSource;
  core::Ref<core::AudioSource> soundsAudioSource;
  std::shared_ptr<core::AudioClip> clickButton;
  std::shared_ptr<core::AudioClip> popup;
  std::shared_ptr<core::AudioClip> CameraSound;
  std::shared_ptr<core::AudioClip> voice1;
  std::shared_ptr<core::AudioClip> voice2;
  std::shared_ptr<core::AudioClip> mainMenu;
  std::shared_ptr<core::AudioClip> levelSelection;
  std::shared_ptr<core::AudioClip> GamePlay;

  // Puts the clip on its source and plays it from the start.
  void PlayMusic(const std::shared_ptr<core::AudioClip>& pClip);
  void PlaySound(const std::shared_ptr<core::AudioClip>& pClip);
  void MusicVolume(int a);
  void SoundVolume(float a);

  // The click every button plays; silent when no manager lives.
  static void PlayClick();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // 1 = on, anything else = off.
  static constexpr std::string_view kMusicKey = "MusicVolume";
  static constexpr std::string_view kSoundKey = "SoundVolume";
  // Background tracks after a toggle switched them on (1 after a launch).
  static constexpr float kSoundOnVolume = 0.8f;

  // The two toggle actions shared by the front menu and the play navigator:
  // store the switch, set the source, mirror it in the session.
  static void SetMusicSwitch(bool on);
  static void SetSoundSwitch(bool on);
  // Shows the stored switches on a screen's two toggles without notifying
  // (the switches already hold these states); either may be null.
  static void ShowStoredSwitches(core::Toggle* music, core::Toggle* sound);

 private:
  bool holder_ = false;
};

}  // namespace services
