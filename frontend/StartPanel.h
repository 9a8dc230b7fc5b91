#pragma once
// The second loading front end: a start panel whose bar fills in real-time
// ticks (also while game time is frozen) and then opens "Menu".
#include <functional>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/time/Routine.h"
#include "core/ui/Slider.h"
#include "shell/BasePanel.h"

namespace frontend {

class StartPanel : public shell::BasePanel {
 public:
  static void Describe(core::TypeBuilder<StartPanel>& t);
  core::Ref<core::Slider> slider;  // range 0..1
  float speed = 0.1f;

  void ShowPanel() override;
  void Init() override;
  void HidePanel(std::function<void()> cellBack) override;
  core::Routine SliderUpdate();
  void GoMain();

  static constexpr double kTick = 0.1;  // real seconds
};

// Entry of a loading scene that uses the start panel.
class StartScene : public core::Component {
 public:
  void Start() override;
};

}  // namespace frontend
