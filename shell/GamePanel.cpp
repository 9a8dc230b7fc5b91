/*
 * Keeps the level overlay in step with the loaded scene. Init wires the two buttons, shows the
 * current level and listens for scene loads; from then on a load either refreshes the title and
 * the level's objects or hides the overlay. LevelManager holds the level number, which is read
 * anew on every refresh.
 */
#include "shell/GamePanel.h"

#include <algorithm>

#include "core/scene/Scene.h"
#include "host/AdShow.h"
#include "shell/LevelManager.h"
#include "shell/PausePanel.h"
#include "shell/SettingPanel.h"
#include "shell/UIManager.h"

namespace shell {

void GamePanel::Describe(core::TypeBuilder<GamePanel>& t) {
  DescribeBasePanel(t);
  t.Field("pauseBtn", &GamePanel::pauseBtn);
  t.Field("settingBtn", &GamePanel::settingBtn);
  t.Field("LevelName", &GamePanel::LevelName);
  t.Field("levelScenes", &GamePanel::levelScenes);
}

std::string GamePanel::LevelTitle(int level) {
  std::string n = std::to_string(level);
  return host::AdShow::AdFanYi("第" + n + "关", "LV" + n);
}

void GamePanel::Init() {
  OnClick(pauseBtn, [] {
    UIManager::Instance().ShowPanel<PausePanel>();
    Click();
  });
  OnClick(settingBtn, [] {
    UIManager::Instance().ShowPanel<SettingPanel>();
    Click();
  });
  Refresh();
  // The panel outlives scene loads (it sits on the shell's canvas), so a
  // level reloaded after "next" or a way home must reach it here.
  core::Scenes::SceneLoaded().Subscribe(*this, [this](core::Scene& scene) {
    // Hiding() keeps a panel already on its way out from being hidden a second time.
    if (std::find(levelScenes.begin(), levelScenes.end(), scene.name) != levelScenes.end()) Refresh();
    else if (!Hiding()) UIManager::Instance().HidePanel<GamePanel>();
  });
}

void GamePanel::Refresh() {
  if (core::Text* t = LevelName.Get()) t->SetText(LevelTitle(LevelManager::Instance().Level()));
  LevelManager::Instance().InitLevel();
}

// Switches the object on directly, without the base ShowPanel; HidePanel below switches it off
// before making the base call.
void GamePanel::ShowPanel() { Object().SetActive(true); }

void GamePanel::HidePanel(std::function<void()> cellBack) {
  Object().SetActive(false);
  BasePanel::HidePanel(std::move(cellBack));
}

}  // namespace shell
