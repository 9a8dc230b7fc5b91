/*
 * Asks before a logout: "no" hides the panel through UIManager, "yes" passes the request to the ad
 * host and leaves the panel up.
 */
#include "shell/LogoutPanel.h"

#include "host/AdShow.h"
#include "shell/UIManager.h"

namespace shell {

void LogoutPanel::Describe(core::TypeBuilder<LogoutPanel>& t) {
  DescribeBasePanel(t);
  t.Field("noBtn", &LogoutPanel::noBtn);
  t.Field("yesBtn", &LogoutPanel::yesBtn);
  t.Method("LogoutGame", &LogoutPanel::LogoutGame);
}

void LogoutPanel::Init() {
  OnClick(noBtn, [] {
    UIManager::Instance().HidePanel<LogoutPanel>();
    Click();
  });
  OnClick(yesBtn, [this] {
    LogoutGame();
    Click();  // the panel stays while the host logs out
  });
}

void LogoutPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdCom();
}

// The base class takes over the callback and hides first; the host gets its home call after that.
void LogoutPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdHome();
}

void LogoutPanel::LogoutGame() { host::AdShow::AdLogout(); }

}  // namespace shell
