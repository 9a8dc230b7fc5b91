#pragma once
// Entries of the two lucky-bag events, UI/Event/FD and UI/Event/FDY: the
// host's operations place them, and so do the lucky-bag scenes of the scene
// list. Each shows its shell panel.
#include <string_view>

#include "core/scene/Component.h"

namespace frontend {

class FDScene : public core::Component {
 public:
  void Start() override;
  static constexpr std::string_view kPanel = "FDPanel";
};

class FDYScene : public core::Component {
 public:
  void Start() override;
  static constexpr std::string_view kPanel = "FDYPanel";
};

}  // namespace frontend
