/*
 * Stops game time on show and starts it again on hide, on restart and on the way home. Restart
 * reloads the active scene at once; going home leaves the hiding and the scene change to the step
 * that LoadPanel runs when its bar is full.
 */
#include "shell/PausePanel.h"

#include "core/scene/Scene.h"
#include "core/time/Time.h"
#include "host/AdShow.h"
#include "shell/GamePanel.h"
#include "shell/LoadPanel.h"
#include "shell/UIManager.h"

namespace shell {

void PausePanel::Describe(core::TypeBuilder<PausePanel>& t) {
  DescribeBasePanel(t);
  t.Field("restartBtn", &PausePanel::restartBtn);
  t.Field("homeBtn", &PausePanel::homeBtn);
  t.Field("resumeBtn", &PausePanel::resumeBtn);
  t.Method("Restart", &PausePanel::Restart);
  t.Method("GoHome", &PausePanel::GoHome);
  t.Method("Resume", &PausePanel::Resume);
}

void PausePanel::Init() {
  OnClick(restartBtn, [this] {
    Restart();
    Click();
  });
  OnClick(homeBtn, [this] {
    GoHome();
    Click();
  });
  OnClick(resumeBtn, [this] {
    Resume();
    Click();
  });
}

void PausePanel::ShowPanel() {
  BasePanel::ShowPanel();
  core::Time::SetTimeScale(0);
  host::AdShow::AdPause();
}

void PausePanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  core::Time::SetTimeScale(1);
  host::AdShow::AdInGame();
}

void PausePanel::Resume() { UIManager::Instance().HidePanel<PausePanel>(); }

void PausePanel::Restart() {
  // The scale goes back before the load, so the reloaded scene does not begin with time stopped.
  core::Time::SetTimeScale(1);
  core::Scenes::LoadScene(core::Scenes::Active().name);
  UIManager::Instance().HidePanel<PausePanel>();
  host::AdShow::AdInGame();
}

void PausePanel::GoHome() {
  // The bar itself fills in real time and would not need this; whatever runs on game time
  // meanwhile does.
  core::Time::SetTimeScale(1);
  if (LoadPanel* load = UIManager::Instance().ShowPanel<LoadPanel>()) {
    // This runs after the bar has filled, so it captures nothing and reaches both panels through
    // UIManager at that moment.
    load->GoMain([] {
      UIManager& ui = UIManager::Instance();
      ui.HidePanel<PausePanel>();
      // The level's overlay ends with the level; left live it would stay
      // under the home screen with its pause button.
      ui.HidePanel<GamePanel>();
      core::Scenes::LoadScene("Menu");
      host::AdShow::AdHome();
    });
  }
}

}  // namespace shell
