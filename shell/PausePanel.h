#pragma once
// Freezes game time while it is up; offers resume, restart and home.
#include "core/ui/Button.h"
#include "shell/BasePanel.h"

namespace shell {

class PausePanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<PausePanel>& t);
  core::Ref<core::Button> restartBtn;
  core::Ref<core::Button> homeBtn;
  core::Ref<core::Button> resumeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void Restart();
  void GoHome();
  void Resume();
};

}  // namespace shell
