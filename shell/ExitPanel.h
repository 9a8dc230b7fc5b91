#pragma once
// Confirms leaving the game; shown only on channels that want the game's own
// exit panel, otherwise the host runs its own exit flow.
#include "core/ui/Button.h"
#include "shell/BasePanel.h"

namespace shell {

class ExitPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<ExitPanel>& t);
  core::Ref<core::Button> noBtn;
  core::Ref<core::Button> yesBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void ExitGame();

 private:
  bool shown_ = false;  // animated in after the channel allowed it
};

}  // namespace shell
