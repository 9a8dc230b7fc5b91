#pragma once
// The shell's audio: one looping background player, short effects and a
// chatter of talk voices loaded by resource path, with two continuous levels
// (0..1) kept in the preference store. Lives for the whole run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/AudioClip.h"
#include "core/audio/AudioSource.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/time/Routine.h"

namespace services {

class BKMusic : public core::Component {
 public:
  static void Describe(core::TypeBuilder<BKMusic>& t);
  static core::InstanceSlot<BKMusic> instance;

  core::Ref<core::AudioSource> bkSource;
  // Talk voices under "Sounds/"; the chatter draws from the first four.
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
  // One random voice after another until ClaerVoice.
  void PlayVoice();
  void PlayVoice(std::vector<std::shared_ptr<core::AudioClip>> audioClips);
  // Ends every chatter for good and removes every temporary player.
  void ClaerVoice();

  void Awake() override;
  void OnDestroy() override;

  static constexpr std::string_view kMusicKey = "GameMusicValue";
  static constexpr std::string_view kSoundKey = "GameSoundValue";
  static constexpr std::string_view kTempName = "SoundTempObj";
  static constexpr std::string_view kTempTag = "TempSounds";
  static constexpr std::string_view kSoundFolder = "Sounds/";
  static constexpr double kEffectSeconds = 1.0;
  static constexpr int kTalkVoices = 4;

 private:
  core::SceneObject* NewPlayer(std::shared_ptr<core::AudioClip> clip);
  void StartVoice(std::shared_ptr<core::AudioClip> clip, std::vector<std::shared_ptr<core::AudioClip>> clips);
  core::Routine VoiceChain(core::Ref<core::SceneObject> player, double length,
                           std::vector<std::shared_ptr<core::AudioClip>> clips);
  bool holder_ = false;
};

}  // namespace services
