/*
 * Gives its object an audio source of its own and plays clip on it between OnEnable and OnDisable.
 * Update polls the stored switch during play; switching back on does not resume the sound before
 * the next enable.
 */
#include "services/SwitchedSound.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "services/MusicManager.h"

namespace services {

void SwitchedSound::Describe(core::TypeBuilder<SwitchedSound>& t) {
  t.Field("clip", &SwitchedSound::clip);
  t.Field("loop", &SwitchedSound::loop);
  t.Field("volume", &SwitchedSound::volume);
}

bool SwitchedSound::EffectsOn() {
  // A switch never stored counts as on; a stored value other than 1 is off.
  return core::Preferences::GetInt(MusicManager::kMusicKey, 1) == 1;
}

void SwitchedSound::Awake() {
  auto* src = Object().AddComponent<core::AudioSource>();
  // Playback must start in OnEnable, after the switch is checked.
  src->playOnAwake = false;
  source_.Reset(src);
}

void SwitchedSound::OnEnable() {
  core::AudioSource* src = source_.Get();
  if (!src || !clip || !EffectsOn()) return;
  src->clip = clip;
  src->loop = loop;
  src->volume = volume;
  src->Play();
}

void SwitchedSound::Update() {
  core::AudioSource* src = source_.Get();
  if (src && src->IsPlaying() && !EffectsOn()) src->Stop();
}

void SwitchedSound::OnDisable() {
  if (core::AudioSource* src = source_.Get()) src->Stop();
}

}  // namespace services
