/*
 * Plays background music and short effects, and keeps their volumes in Preferences. The first
 * component to wake claims the shared instance and outlives scene loads; a later one destroys its
 * own object. Music runs through the AudioSource on this object, while each effect gets a
 * temporary child with its own. Volumes are read back from Preferences when playback starts.
 */
#include "frontend/BKMusic.h"

#include "core/audio/AudioClip.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"

namespace frontend {

core::InstanceSlot<BKMusic> BKMusic::instance;

MAKEOVER_COMPONENT(BKMusic, t) { t.Field("talkVoiceRes", &BKMusic::talkVoiceRes); }

void BKMusic::Awake() {
  // One service for the run: a copy in a scene entered again would add a
  // second background player every time.
  if (instance && instance.Get() != this) {
    core::SceneObject::Destroy(&Object());
    return;
  }
  instance.Offer(this);
  // Set past the duplicate check, so that OnDestroy releases the slot only for the component that
  // claimed it.
  holder_ = true;
  bkSource.Reset(Object().GetComponent<core::AudioSource>());
  // Applies the stored volume to the source and writes it back, so a first run stores the default
  // 1.
  ChangeMusicValue(MusicValue());
  SoundValue(SoundValue());
  Object().DontDestroyOnLoad();
}

void BKMusic::OnDestroy() {
  if (holder_) instance.Release(this);
}

float BKMusic::MusicValue() {
  musicValue = core::Preferences::GetFloat(kMusicKey, 1);
  return musicValue;
}

void BKMusic::MusicValue(float value) {
  musicValue = value;
  core::Preferences::SetFloat(kMusicKey, value);
  core::Preferences::Save();
}

float BKMusic::SoundValue() {
  soundValue = core::Preferences::GetFloat(kSoundKey, 1);
  return soundValue;
}

void BKMusic::SoundValue(float value) {
  soundValue = value;
  core::Preferences::SetFloat(kSoundKey, value);
  core::Preferences::Save();
}

void BKMusic::ChangeMusicValue(float value) {
  if (core::AudioSource* s = bkSource.Get()) s->SetVolume(value);
  MusicValue(value);
}

// The next PlaySound reads the stored value; effects already playing keep their volume.
void BKMusic::ChangeSoundValue(float value) { SoundValue(value); }

void BKMusic::PlayMusic(std::string_view res) {
  core::AudioSource* s = bkSource.Get();
  if (!s) return;
  s->clip = core::AudioClip::Load(res);
  s->SetVolume(MusicValue());
  s->Play();
}

void BKMusic::StopMusic() {
  if (core::AudioSource* s = bkSource.Get()) s->Stop();
}

void BKMusic::SetIsOpen(bool isOpen) {
  if (core::AudioSource* s = bkSource.Get()) s->SetMute(!isOpen);
}

void BKMusic::PlaySound(std::string_view res) {
  core::SceneObject* temp = core::SceneObject::Create("SoundTempObj", &Object());
  temp->tag = "TempSounds";
  auto* player = temp->AddComponent<core::AudioSource>();
  player->playOnAwake = false;
  player->clip = core::AudioClip::Load(res);
  player->SetVolume(SoundValue());
  player->Play();
  // A Ref and not the raw pointer, because the child may be gone before the timer fires.
  core::Ref<core::SceneObject> gone(temp);
  Invoke(
      kEffectSeconds,
      [gone] {
        if (core::SceneObject* o = gone.Get()) core::SceneObject::Destroy(o);
      },
      core::TimeKind::Real);
}

}  // namespace frontend
