/*
 * Plays one main clip and overlapping one-shots for a scene object. Both go through PlayOn, which
 * records the mixer channel and the ticket that later calls need to show the channel is still
 * theirs. Update passes on volume and mute fields that were written directly and drops finished
 * voices, which lets go of their clips. Disabling, destroying or deleting the player stops the
 * main clip and the one-shots.
 */
#include "core/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "core/audio/Audio.h"
#include "core/audio/Mixer.h"

namespace core {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() { Stop(); }

namespace {
// A volume that is not finite counts as silence, since clamp would let NaN through.
float Level(float volume, bool mute) {
  if (mute || !std::isfinite(volume)) return 0;
  return std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace

int AudioSource::PlayOn(const std::shared_ptr<AudioClip>& c, bool looping, float scale, Voice& v, bool stream) {
  v = {};
  if (!c || !Audio::Open()) return -1;
  v.scale = std::isfinite(scale) ? std::max(0.0f, scale) : 0.0f;
  const float level = Level(volume, mute) * v.scale;
  if (stream && c->Streamed()) v.channel = mixer::PlayStream(c, looping, level, v.ticket);
  // One-shots, sounds decoded at load, and a track while the stream is taken.
  if (v.channel == -1 && c->Native()) v.channel = mixer::Play(c->Native(), looping, level, v.ticket);
  // Only -1 means failure: the music stream is channel -2, so a test for negative channels would
  // lose it. The clip is held because the mixer plays from its bytes.
  if (v.channel != -1) v.clip = c;
  appliedVolume_ = Level(volume, mute);
  return v.channel;
}

bool AudioSource::Alive(const Voice& v) const { return v.channel != -1 && mixer::Playing(v.channel, v.ticket); }

void AudioSource::Play() {
  mixer::Stop(main_.channel, main_.ticket);
  main_ = {};
  if (!IsActiveAndEnabled()) return;  // a disabled player stays silent
  PlayOn(clip, loop, 1, main_, true);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!IsActiveAndEnabled()) return;
  std::erase_if(shots_, [this](const Voice& v) { return !Alive(v); });
  Voice v;
  if (PlayOn(c, false, volumeScale, v, false) != -1) shots_.push_back(std::move(v));
}

void AudioSource::Stop() {
  mixer::Stop(main_.channel, main_.ticket);
  main_ = {};
  for (auto& v : shots_) mixer::Stop(v.channel, v.ticket);
  shots_.clear();
}

bool AudioSource::IsPlaying() const {
  if (Alive(main_)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [this](const Voice& v) { return Alive(v); });
}

void AudioSource::ApplyVolume() {
  float level = Level(volume, mute);
  if (level == appliedVolume_) return;
  appliedVolume_ = level;
  mixer::SetVolume(main_.channel, main_.ticket, level);
  for (auto& v : shots_) mixer::SetVolume(v.channel, v.ticket, level * v.scale);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute = m;
  ApplyVolume();
}

void AudioSource::Start() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnEnable() {
  // Until Start has run, the first play is left to it; otherwise the clip would be started twice.
  if (Started() && playOnAwake && clip) Play();
}

void AudioSource::Update() {
  // Fields written directly still take effect at once.
  ApplyVolume();
  if (!shots_.empty()) std::erase_if(shots_, [this](const Voice& v) { return !Alive(v); });
  if (main_.channel != -1 && !Alive(main_)) main_ = {};
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("mute", &AudioSource::mute);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace core
