/*
 * Keeps one manager in a static slot and plays clips through two audio sources. Awake claims the
 * slot, the static PlayClick reaches the manager through it, and OnDestroy gives it back.
 */
#include "frontend/MusicManager.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"

namespace frontend {

core::InstanceSlot<MusicManager> MusicManager::instance;

MAKEOVER_COMPONENT(MusicManager, t) {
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
    core::SceneObject::Destroy(&Object());
    return;
  }
  instance.Offer(this);
  // Set only by the manager that claimed the slot; a duplicate returns before this, so its
  // OnDestroy leaves the first manager's claim alone.
  holder_ = true;
  Object().DontDestroyOnLoad();
}

void MusicManager::OnDestroy() {
  if (holder_) instance.Release(this);
}

namespace {
// The new clip takes the place of the one the source held; without a source the call does nothing.
void PlayOn(core::AudioSource* source, const std::shared_ptr<core::AudioClip>& clip) {
  if (!source) return;
  source->clip = clip;
  source->Play();
}
}  // namespace

void MusicManager::PlayMusic(const std::shared_ptr<core::AudioClip>& pClip) { PlayOn(musicAudioSource.Get(), pClip); }

void MusicManager::PlaySound(const std::shared_ptr<core::AudioClip>& pClip) { PlayOn(soundsAudioSource.Get(), pClip); }

void MusicManager::PlayClick() {
  // Goes through PlayMusic, so the click replaces whatever clip musicAudioSource held.
  if (MusicManager* m = instance.Get()) m->PlayMusic(m->clickButton);
}

}  // namespace frontend
