#pragma once
// The makeover's sound manager: short effects (the click every button plays)
// on the music source, background tracks on the sounds source. It lives for
// the whole run; copies in later scenes remove themselves.
#include <memory>

#include "core/audio/AudioClip.h"
#include "core/audio/AudioSource.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"

namespace frontend {

class MusicManager : public core::Component {
 public:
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

  // The click every button plays; silent when no manager lives.
  static void PlayClick();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool holder_ = false;
};

}  // namespace frontend
