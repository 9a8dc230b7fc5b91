/*
 * Ends a level by loading a scene, hiding the caller's panel through the callback it passed in,
 * and then calling the ad host; both ways out first put the time scale back to 1.
 */
#include "shell/LevelEnd.h"

#include "core/scene/Scene.h"
#include "core/time/Time.h"
#include "host/AdShow.h"
#include "shell/BrawnManager.h"
#include "shell/BrawnPanel.h"
#include "shell/LevelManager.h"
#include "shell/UIManager.h"

namespace shell {

void PlayLevelAgain(bool nextLevel, const std::function<void()>& hideCaller) {
  core::Time::SetTimeScale(1);
  BrawnManager& bm = BrawnManager::Instance();
  if (bm.Brawns() < 1) {
    UIManager::Instance().ShowPanel<BrawnPanel>();
    return;
  }
  // At least one point is left here, so a balance of 1 drops to 0 and never below.
  bm.Brawns(bm.Brawns() - 1);
  if (nextLevel) {
    LevelManager& lm = LevelManager::Instance();
    lm.Level(lm.Level() + 1);
  }
  core::Scenes::LoadScene(core::Scenes::Active().name);
  hideCaller();
  host::AdShow::AdInGame();
}

void LeaveLevelForHome(const std::function<void()>& hideCaller) {
  core::Time::SetTimeScale(1);
  core::Scenes::LoadScene("MainScene");
  hideCaller();
  host::AdShow::AdHome();
}

}  // namespace shell
