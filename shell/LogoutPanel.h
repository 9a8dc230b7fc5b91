#pragma once
// Confirms logging out; the host does the logout.
#include "core/ui/Button.h"
#include "shell/BasePanel.h"

namespace shell {

class LogoutPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<LogoutPanel>& t);
  core::Ref<core::Button> noBtn;
  core::Ref<core::Button> yesBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void LogoutGame();
};

}  // namespace shell
