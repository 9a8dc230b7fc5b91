#include "shell/LostPanel.h"

#include "core/scene/Scene.h"
#include "core/time/Time.h"
#include "frontend/BKMusic.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/BrawnManager.h"
#include "shell/BrawnPanel.h"
#include "shell/UIManager.h"

namespace shell {

MAKEOVER_COMPONENT(LostPanel, t) {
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
  if (frontend::BKMusic* bk = frontend::BKMusic::instance.Get()) bk->PlaySound("Sounds/Lost");
  host::ClientIdeSystem::Control("onReqOperate", 4);
  host::AdShow::AdLost();
}

void LostPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdInGame();
}

void LostPanel::Restart() {
  core::Time::SetTimeScale(1);
  BrawnManager& bm = BrawnManager::Instance();
  if (bm.Brawns() < 1) {
    UIManager::Instance().ShowPanel<BrawnPanel>();
    return;
  }
  bm.Brawns(bm.Brawns() - 1);
  core::Scenes::LoadScene(core::Scenes::Active().name);
  UIManager::Instance().HidePanel<LostPanel>();
  host::AdShow::AdInGame();
}

void LostPanel::GoHome() {
  core::Time::SetTimeScale(1);
  core::Scenes::LoadScene("MainScene");
  UIManager::Instance().HidePanel<LostPanel>();
  host::AdShow::AdHome();
}

}  // namespace shell
