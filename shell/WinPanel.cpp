/*
 * Plays the win sound and notifies the host when shown, then offers the next level or home; both
 * choices go through shared level-end functions, which receive the hiding of this panel as a
 * callback instead of it being hidden first.
 */
#include "shell/WinPanel.h"

#include "services/BKMusic.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/LevelEnd.h"
#include "shell/UIManager.h"

namespace shell {

void WinPanel::Describe(core::TypeBuilder<WinPanel>& t) {
  DescribeBasePanel(t);
  t.Field("nextBtn", &WinPanel::nextBtn);
  t.Field("homeBtn", &WinPanel::homeBtn);
  t.Method("Next", &WinPanel::Next);
  t.Method("GoHome", &WinPanel::GoHome);
}

void WinPanel::Init() {
  OnClick(nextBtn, [this] {
    Next();
    Click();
  });
  OnClick(homeBtn, [this] {
    GoHome();
    Click();
  });
}

void WinPanel::ShowPanel() {
  BasePanel::ShowPanel();
  // The music object may be absent; the panel then opens without this sound.
  if (services::BKMusic* bk = services::BKMusic::instance.Get()) bk->PlaySound("Sounds/Win");
  host::ClientIdeSystem::Control("onReqOperate", 3);
  host::AdShow::AdWin();
}

void WinPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdInGame();
}

void WinPanel::Next() {
  PlayLevelAgain(true, [] { UIManager::Instance().HidePanel<WinPanel>(); });
}

void WinPanel::GoHome() {
  LeaveLevelForHome([] { UIManager::Instance().HidePanel<WinPanel>(); });
}

}  // namespace shell
