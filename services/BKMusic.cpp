/*
 * Plays background music, effects and talk voices from one component that survives scene changes.
 * Music uses bkSource, while each effect or voice gets a temporary child object from NewPlayer,
 * tagged so that ClaerVoice can find it. The chatter is a loop through three methods: PlayVoice
 * picks a clip, StartVoice plays it, and VoiceChain waits for its end and calls PlayVoice again.
 * Levels live in the preferences; musicValue and soundValue only mirror the last value read or
 * stored.
 */
#include "services/BKMusic.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "core/util/Log.h"
#include "core/util/Random.h"

namespace services {

core::InstanceSlot<BKMusic> BKMusic::instance;

void BKMusic::Describe(core::TypeBuilder<BKMusic>& t) { t.Field("talkVoiceRes", &BKMusic::talkVoiceRes); }

void BKMusic::Awake() {
  // One service for the run: a copy in a scene entered again would add a
  // second background player (and a second survivor) every time.
  if (instance && instance.Get() != this) {
    core::SceneObject::Destroy(&Object());
    return;
  }
  instance.Offer(this);
  // Marks the one that took the slot, so that the OnDestroy of a surplus copy does not release it.
  holder_ = true;
  bkSource.Reset(Object().GetComponent<core::AudioSource>());
  // Applies the stored level to the player and writes it back, so after the first start the key
  // exists with the default of 1.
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

// Only stores the level; ChangeMusicValue also makes it audible. The value is kept as given, so
// callers must stay within 0 to 1.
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
  // Muting leaves the stored level alone and does not reach effects or voices, which have players
  // of their own.
  if (core::AudioSource* s = bkSource.Get()) s->SetMute(!isOpen);
}

core::SceneObject* BKMusic::NewPlayer(std::shared_ptr<core::AudioClip> clip) {
  core::SceneObject* temp = core::SceneObject::Create(std::string(kTempName), &Object());
  temp->tag = std::string(kTempTag);
  auto* player = temp->AddComponent<core::AudioSource>();
  // Playback waits for the explicit Play below, once clip and volume are set. Whoever calls this
  // must also arrange the player's removal.
  player->playOnAwake = false;
  player->clip = std::move(clip);
  player->SetVolume(SoundValue());
  player->Play();
  return temp;
}

void BKMusic::PlaySound(std::string_view res) {
  core::Ref<core::SceneObject> gone(NewPlayer(core::AudioClip::Load(res)));
  // Cut off at 1 s whatever the clip's length.
  Invoke(kEffectSeconds, [gone] {
    // ClaerVoice may have removed the player within that second; the Ref then gives null.
    if (core::SceneObject* o = gone.Get()) core::SceneObject::Destroy(o);
  });
}

void BKMusic::PlayVoice() {
  if (talkVoiceRes.size() < static_cast<size_t>(kTalkVoices)) {
    core::Log::Warning("BKMusic: talkVoiceRes needs 4 voices, has " + std::to_string(talkVoiceRes.size()));
    return;
  }
  int r = core::Random::Range(0, kTalkVoices);
  // The empty list tells VoiceChain to come back to this overload, not the one with clips.
  StartVoice(core::AudioClip::Load(std::string(kSoundFolder) + talkVoiceRes[static_cast<size_t>(r)]), {});
}

void BKMusic::PlayVoice(std::vector<std::shared_ptr<core::AudioClip>> audioClips) {
  if (audioClips.empty()) {
    core::Log::Warning("BKMusic: PlayVoice without clips");
    return;
  }
  int r = core::Random::Range(0, static_cast<int>(audioClips.size()));
  // Copied out before the list itself is moved on in the next line.
  auto clip = audioClips[static_cast<size_t>(r)];
  StartVoice(std::move(clip), std::move(audioClips));
}

void BKMusic::StartVoice(std::shared_ptr<core::AudioClip> clip, std::vector<std::shared_ptr<core::AudioClip>> clips) {
  // Must be read before `clip` is moved into NewPlayer. A clip that failed to load counts as
  // length 0.
  double length = clip ? clip->Length() : 0;
  core::SceneObject* player = NewPlayer(std::move(clip));
  if (isStopVoice) {
    core::SceneObject::Destroy(player);  // before it is ever heard
    return;
  }
  if (length <= 0) {
    // A voice that cannot be heard would restart the chain every frame.
    core::Log::Warning("BKMusic: a talk voice has no sound; the chatter stops");
    core::SceneObject::Destroy(player);
    return;
  }
  StartRoutine(VoiceChain(core::Ref<core::SceneObject>(player), length, std::move(clips)));
}

core::Routine BKMusic::VoiceChain(core::Ref<core::SceneObject> player, double length,
                                  std::vector<std::shared_ptr<core::AudioClip>> clips) {
  // The parameters are taken by value because the routine outlives the call that started it. For a
  // 2.5 s voice the next one starts at 2.5 s, and this player is removed at 3.5 s.
  co_await core::WaitSeconds{length};
  if (clips.empty()) PlayVoice();
  else PlayVoice(clips);
  co_await core::WaitSeconds{1.0};
  if (core::SceneObject* o = player.Get()) core::SceneObject::Destroy(o);
}

void BKMusic::ClaerVoice() {
  // Stops the waiting chains, so none starts another voice; the flag then makes StartVoice drop
  // voices requested later.
  StopAllRoutines();
  isStopVoice = true;
  for (core::SceneObject* o : core::SceneObject::FindAllWithTag(kTempTag)) core::SceneObject::Destroy(o);
}

}  // namespace services
