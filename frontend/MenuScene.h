#pragma once
// Entry of the menu scene: shows the shell's main panel and tells the host
// that the main menu is on screen.
#include "core/scene/Component.h"

namespace frontend {

class MenuScene : public core::Component {
 public:
  void Start() override;
};

}  // namespace frontend
