#pragma once
// Level lost: restart (costs one stamina point) or home.
#include "core/ui/Button.h"
#include "shell/BasePanel.h"

namespace shell {

class LostPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<LostPanel>& t);
  core::Ref<core::Button> restartBtn;
  core::Ref<core::Button> homeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void Restart();
  void GoHome();
};

}  // namespace shell
