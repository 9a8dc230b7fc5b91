/*
 * Plays clips on two audio sources and keeps their on/off switches in the stored preferences.
 * Start reads the switches and sets the volumes; the static switch methods store a change first
 * and then apply it to the living manager, if there is one. Playing does not check a switch: a
 * source that is off is still told to play, at volume zero.
 */
#include "services/MusicManager.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "services/SessionManager.h"

namespace services {

core::InstanceSlot<MusicManager> MusicManager::instance;

void MusicManager::Describe(core::TypeBuilder<MusicManager>& t) {
  t.Field("musicAudioSource", &MusicManager::musicAudioSource);
  t.Field("soundsAudioSource", &MusicManager::soundsAudioSource);
  t.Field("clickButton", &MusicManager::clickButton);
  t.Field("popup", &MusicManager::popup);
  t.Field("CameraSound", &MusicManager::CameraSound);
  t.Field("voice1", &MusicManager::voice1);
  t.Field("voice2", &MusicManager::voice2);
  t.Field("mainMenu", &MusicManager::mainMenu);
  t.Field("levelSelection", &MusicManager::levelSelection);
  t.Field("GamePlay", &MusicManager::GamePlay);
}

void MusicManager::Awake() {
  if (instance && instance.Get() != this) {
    // The first manager keeps playing across the scene change.
    core::SceneObject::Destroy(&Object());
    // Leaving before holder_ is set keeps this copy's OnDestroy from emptying the slot of the
    // first manager.
    return;
  }
  instance.Offer(this);
  holder_ = true;
  Object().DontDestroyOnLoad();
}

// A missing key reads as 1, so a first launch has both on. A stored 5 reads as off and is written
// back as 0.
void MusicManager::Start() {
  // Both keys end up holding exactly 0 or 1; anything else counts as off.
  bool soundOn = core::Preferences::GetInt(kSoundKey, 1) == 1;
  core::Preferences::SetInt(kSoundKey, soundOn ? 1 : 0);
  SoundVolume(soundOn ? 1.0f : 0.0f);
  bool musicOn = core::Preferences::GetInt(kMusicKey, 1) == 1;
  MusicVolume(musicOn ? 1 : 0);
  core::Preferences::SetInt(kMusicKey, musicOn ? 1 : 0);
  core::Preferences::Save();
}

void MusicManager::OnDestroy() {
  if (holder_) instance.Release(this);
}

namespace {
// The source holds one clip, so a new one takes the place of the one before it.
void PlayOn(core::AudioSource* source, const std::shared_ptr<core::AudioClip>& clip) {
  if (!source) return;
  source->clip = clip;
  source->Play();
}
}  // namespace

void MusicManager::PlayMusic(const std::shared_ptr<core::AudioClip>& pClip) { PlayOn(musicAudioSource.Get(), pClip); }

void MusicManager::PlaySound(const std::shared_ptr<core::AudioClip>& pClip) { PlayOn(soundsAudioSource.Get(), pClip); }

void MusicManager::MusicVolume(int a) {
  if (core::AudioSource* s = musicAudioSource.Get()) s->SetVolume(static_cast<float>(a));
}

void MusicManager::SoundVolume(float a) {
  if (core::AudioSource* s = soundsAudioSource.Get()) s->SetVolume(a);
}

// The click goes through the music source, so the music switch silences it and the sound switch
// does not.
void MusicManager::PlayClick() {
  if (MusicManager* m = instance.Get()) m->PlayMusic(m->clickButton);
}

// Stores and saves before looking for a manager, so the choice lasts even when none lives; the
// next Start picks it up.
void MusicManager::SetMusicSwitch(bool on) {
  core::Preferences::SetInt(kMusicKey, on ? 1 : 0);
  core::Preferences::Save();
  if (MusicManager* m = instance.Get()) m->MusicVolume(on ? 1 : 0);
  services::SessionManager::isMusicOn = on;
}

void MusicManager::SetSoundSwitch(bool on) {
  core::Preferences::SetInt(kSoundKey, on ? 1 : 0);
  core::Preferences::Save();
  if (MusicManager* m = instance.Get()) m->SoundVolume(on ? kSoundOnVolume : 0.0f);
  services::SessionManager::isSoundOn = on;
}

void MusicManager::ShowStoredSwitches(core::Toggle* music, core::Toggle* sound) {
  if (music) music->SetIsOnWithoutNotify(core::Preferences::GetInt(kMusicKey, 1) == 1);
  if (sound) sound->SetIsOnWithoutNotify(core::Preferences::GetInt(kSoundKey, 1) == 1);
}

}  // namespace services
