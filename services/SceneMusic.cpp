/*
 * Picks a scene's background track once, in Start. A non-empty shellTrack wins over makeoverTrack,
 * and with neither set nothing is stopped or started. Either player may be absent; the calls meant
 * for it are then skipped.
 */
#include "services/SceneMusic.h"

#include "core/audio/AudioSource.h"
#include "core/data/Registry.h"
#include "services/BKMusic.h"
#include "services/MusicManager.h"

namespace services {

void SceneMusic::Describe(core::TypeBuilder<SceneMusic>& t) {
  t.Field("shellTrack", &SceneMusic::shellTrack);
  t.Field("makeoverTrack", &SceneMusic::makeoverTrack);
}

void SceneMusic::Start() {
  MusicManager* makeover = MusicManager::instance.Get();
  BKMusic* shell = BKMusic::instance.Get();
  if (!shellTrack.empty()) {
    if (makeover)
      if (core::AudioSource* s = makeover->soundsAudioSource.Get()) s->Stop();
    if (shell) shell->PlayMusic(shellTrack);
  } else if (makeoverTrack) {
    if (shell) shell->StopMusic();
    if (makeover) makeover->PlaySound(makeoverTrack);
  }
}

}  // namespace services
