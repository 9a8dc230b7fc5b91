/*
 * Shows a confirmation whose unlock button only calls Click() here; the action comes from whoever
 * subscribes to it, as UnlockSkinShopPanel::UnLock does, and that subscriber also closes the panel
 * after a watched video.
 */
#include "shell/UnlockPanel.h"

#include "host/AdShow.h"
#include "shell/UIManager.h"

namespace shell {

void UnlockPanel::Describe(core::TypeBuilder<UnlockPanel>& t) {
  DescribeBasePanel(t);
  t.Field("unLockBtn", &UnlockPanel::unLockBtn);
  t.Field("closeBtn", &UnlockPanel::closeBtn);
}

void UnlockPanel::Init() {
  OnClick(closeBtn, [] {
    UIManager::Instance().HidePanel<UnlockPanel>();
    Click();
  });
  OnClick(unLockBtn, [] { Click(); });
}

void UnlockPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdCom();
}

void UnlockPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdHome();
}

}  // namespace shell
