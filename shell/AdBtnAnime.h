#pragma once
// Rocks an advertisement button back and forth for as long as it lives.
#include "core/scene/Component.h"

namespace shell {

class AdBtnAnime : public core::Component {
 public:
  float fadeTime = 1.0f;  // one half swing, seconds

  void Start() override;
  void AdAnime();

  static constexpr float kSwingAngle = 20.0f;  // degrees
};

}  // namespace shell
