#include "shell/ExitPanel.h"

#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/UIManager.h"

namespace shell {

void ExitPanel::Describe(core::TypeBuilder<ExitPanel>& t) {
  DescribeBasePanel(t);
  t.Field("noBtn", &ExitPanel::noBtn);
  t.Field("yesBtn", &ExitPanel::yesBtn);
  t.Method("ExitGame", &ExitPanel::ExitGame);
}

void ExitPanel::Init() {
  OnClick(noBtn, [] {
    UIManager::Instance().HidePanel<ExitPanel>();
    Click();
  });
  OnClick(yesBtn, [this] {
    ExitGame();
    Click();  // the panel stays: the host ends the game or asks itself
  });
}

void ExitPanel::ShowPanel() {
  // Kept out of sight until the channel answers: a live panel that is never
  // animated in would still cover the screen and catch every touch.
  Object().SetActive(false);
  core::Ref<ExitPanel> self(this);
  // An answer that cannot be read or never comes falls back to the stored
  // configuration: the exit button must not do nothing.
  host::AdShow::ChannelOrStored([self](host::ChannelObj c) {
    if (!c.showExit) {
      host::AdShow::AdQuit();
      // Not shown: let the next exit request ask again.
      if (self) UIManager::Instance().HidePanel<ExitPanel>();
      return;
    }
    ExitPanel* p = self.Get();
    if (!p) return;
    p->shown_ = true;
    host::AdShow::AdCom();
    p->PanelFadeIn();
  });
}

void ExitPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  if (shown_) host::AdShow::AdHome();
}

void ExitPanel::ExitGame() { host::AdShow::AdQuit(); }

}  // namespace shell
