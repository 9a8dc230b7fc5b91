#pragma once
// A sound player on a scene object. Volume and mute apply at once, also to
// sounds already playing; disabling or destroying the player stops it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/audio/AudioClip.h"
#include "core/scene/Component.h"

namespace core {

class AudioSource : public Component {
 public:
  static void Describe(TypeBuilder<AudioSource>& t);
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;

  AudioSource();
  ~AudioSource() override;

  // Plays `clip` from the start, replacing what this player played.
  void Play();
  // Plays `c` once on top of whatever plays, at volume * volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
  // Stops the clip and the one-shots.
  void Stop();
  bool IsPlaying() const;

  void SetVolume(float v);
  void SetMute(bool m);

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Voice {
    int channel = -1;
    uint64_t ticket = 0;
    float scale = 1;
    std::shared_ptr<AudioClip> clip;  // kept alive while it plays
  };
  // `stream`: a streamed clip takes the music stream when it is free.
  int PlayOn(const std::shared_ptr<AudioClip>& c, bool looping, float scale, Voice& v, bool stream);
  bool Alive(const Voice& v) const;
  void ApplyVolume();
  float appliedVolume_ = -1;
  Voice main_;
  std::vector<Voice> shots_;
};

}  // namespace core
