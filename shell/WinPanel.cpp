#include "shell/WinPanel.h"

#include "core/scene/Scene.h"
#include "core/time/Time.h"
#include "frontend/BKMusic.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/BrawnManager.h"
#include "shell/BrawnPanel.h"
#include "shell/LevelManager.h"
#include "shell/UIManager.h"

namespace shell {

MAKEOVER_COMPONENT(WinPanel, t) {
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
  if (frontend::BKMusic* bk = frontend::BKMusic::instance.Get()) bk->PlaySound("Sounds/Win");
  host::ClientIdeSystem::Control("onReqOperate", 3);
  host::AdShow::AdWin();
}

void WinPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdInGame();
}

void WinPanel::Next() {
  core::Time::SetTimeScale(1);
  BrawnManager& bm = BrawnManager::Instance();
  if (bm.Brawns() < 1) {
    UIManager::Instance().ShowPanel<BrawnPanel>();
    return;
  }
  bm.Brawns(bm.Brawns() - 1);
  LevelManager& lm = LevelManager::Instance();
  lm.Level(lm.Level() + 1);
  core::Scenes::LoadScene(core::Scenes::Active().name);
  UIManager::Instance().HidePanel<WinPanel>();
  host::AdShow::AdInGame();
}

void WinPanel::GoHome() {
  core::Time::SetTimeScale(1);
  core::Scenes::LoadScene("MainScene");
  UIManager::Instance().HidePanel<WinPanel>();
  host::AdShow::AdHome();
}

}  // namespace shell
