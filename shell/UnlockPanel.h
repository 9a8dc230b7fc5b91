#pragma once
// Confirms unlocking a skin. The skin shop binds the unlock itself to
// `unLockBtn` in the template; this panel only closes and clicks.
#include "core/ui/Button.h"
#include "shell/BasePanel.h"

namespace shell {

class UnlockPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<UnlockPanel>& t);
  core::Ref<core::Button> unLockBtn;
  core::Ref<core::Button> closeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
};

}  // namespace shell
