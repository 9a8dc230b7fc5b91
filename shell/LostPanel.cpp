/*
 * Offers a restart or the way home after a lost level; both go through the shared level-end
 * functions, which get a lambda that hides this panel.
 */
#include "shell/LostPanel.h"

#include "services/BKMusic.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/LevelEnd.h"
#include "shell/UIManager.h"

namespace shell {

void LostPanel::Describe(core::TypeBuilder<LostPanel>& t) {
  DescribeBasePanel(t);
  t.Field("restartBtn", &LostPanel::restartBtn);
  t.Field("homeBtn", &LostPanel::homeBtn);
  t.Method("Restart", &LostPanel::Restart);
  t.Method("GoHome", &LostPanel::GoHome);
}

void LostPanel::Init() {
  OnClick(restartBtn, [this] {
    Restart();
    Click();
  });
  OnClick(homeBtn, [this] {
    GoHome();
    Click();
  });
}

void LostPanel::ShowPanel() {
  BasePanel::ShowPanel();
  // The music service may be absent; the sound is then skipped and both host calls still go out.
  if (services::BKMusic* bk = services::BKMusic::instance.Get()) bk->PlaySound("Sounds/Lost");
  host::ClientIdeSystem::Control("onReqOperate", 4);
  host::AdShow::AdLost();
}

void LostPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdInGame();
}

// Passing false keeps the level number as it is. Without stamina the lambda is not run, so this
// panel stays up.
void LostPanel::Restart() {
  PlayLevelAgain(false, [] { UIManager::Instance().HidePanel<LostPanel>(); });
}

void LostPanel::GoHome() {
  LeaveLevelForHome([] { UIManager::Instance().HidePanel<LostPanel>(); });
}

}  // namespace shell
