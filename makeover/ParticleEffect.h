#pragma once
// A small burst of sparkles: the children of its object pop in and fade over
// `duration`, then the object hides again.
#include "core/scene/Component.h"

namespace makeover {

class ParticleEffect : public core::Component {
 public:
  static void Describe(core::TypeBuilder<ParticleEffect>& t);
  float duration = 1.2f;  // seconds, game time

  // Starts (or restarts) the burst.
  void Play();
  bool IsPlaying() const { return playing_; }
  int PlayCount() const { return plays_; }

 private:
  bool playing_ = false;
  int plays_ = 0;
  core::CallHandle stop_;
};

}  // namespace makeover
