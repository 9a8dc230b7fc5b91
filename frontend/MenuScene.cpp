/*
 * Sets the time scale back to 1 before the main panel is shown, so a scale of 0 left by an earlier
 * scene cannot freeze the menu.
 */
#include "frontend/MenuScene.h"

#include "core/data/Registry.h"
#include "core/time/Time.h"
#include "host/ClientIdeSystem.h"
#include "shell/MainPanel.h"
#include "shell/UIManager.h"

namespace frontend {


void MenuScene::Start() {
  core::Time::SetTimeScale(1);
  shell::UIManager::Instance().ShowPanel<shell::MainPanel>();
  host::ClientIdeSystem::Control("onReqOperate", 1);
}

}  // namespace frontend
