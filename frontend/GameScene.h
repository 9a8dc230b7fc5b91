#pragma once
// Entry of the level scene: shows the level panel, and a second later tells
// the host that play is on screen.
#include "core/scene/Component.h"

namespace frontend {

class GameScene : public core::Component {
 public:
  static void Describe(core::TypeBuilder<GameScene>& t);
  void Start() override;
  void ShowAd();

  static constexpr double kAdDelay = 1.0;  // game seconds
};

}  // namespace frontend
