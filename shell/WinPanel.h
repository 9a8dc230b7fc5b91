#pragma once
// Level won: next (costs one stamina point) or home.
#include "core/ui/Button.h"
#include "shell/BasePanel.h"

namespace shell {

class WinPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<WinPanel>& t);
  core::Ref<core::Button> nextBtn;
  core::Ref<core::Button> homeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void Next();
  void GoHome();
};

}  // namespace shell
