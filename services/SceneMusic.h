#pragma once
// The background track of a scene. The shell's screens play theirs through
// BKMusic, at the level of the settings panel's music slider; the makeover's
// screens play theirs on MusicManager's sounds source, under the makeover's
// own switch. Starting one stops the other, so two tracks never play at once.
#include <memory>
#include <string>

#include "core/audio/AudioClip.h"
#include "core/scene/Component.h"

namespace services {

class SceneMusic : public core::Component {
 public:
  static void Describe(core::TypeBuilder<SceneMusic>& t);
  std::string shellTrack;  // resource path played by BKMusic; empty: not a shell screen
  std::shared_ptr<core::AudioClip> makeoverTrack;  // played on MusicManager's sounds source

  void Start() override;
};

}  // namespace services
