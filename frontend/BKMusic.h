#pragma once
// The shell's audio: one looping background player and short effects loaded
// by resource path, with two continuous levels (0..1) kept in the
// preference store. Lives for the whole run; later copies remove themselves.
#include <string_view>
#include <vector>
#include <string>

#include "core/audio/AudioSource.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"

namespace frontend {

class BKMusic : public core::Component {
 public:
  static core::InstanceSlot<BKMusic> instance;

  core::Ref<core::AudioSource> bkSource;
  std::vector<std::string> talkVoiceRes;
  bool isStopVoice = false;
  float musicValue = 1;
  float soundValue = 1;

  // The stored levels (read afresh each time) and their setters (store and save).
  float MusicValue();
  void MusicValue(float value);
  float SoundValue();
  void SoundValue(float value);
  // Also sets the background player's volume at once.
  void ChangeMusicValue(float value);
  // Effects already playing keep their volume.
  void ChangeSoundValue(float value);

  void PlayMusic(std::string_view res);
  void StopMusic();
  void SetIsOpen(bool isOpen);
  // A one-shot effect on a player of its own, removed after 1 s.
  void PlaySound(std::string_view res);

  void Awake() override;
  void OnDestroy() override;

  static constexpr std::string_view kMusicKey = "GameMusicValue";
  static constexpr std::string_view kSoundKey = "GameSoundValue";
  static constexpr double kEffectSeconds = 1.0;

 private:
  bool holder_ = false;
};

}  // namespace frontend
