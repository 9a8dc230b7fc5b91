#include "frontend/GameScene.h"

#include "core/data/Registry.h"
#include "host/ClientIdeSystem.h"
#include "shell/GamePanel.h"
#include "shell/UIManager.h"

namespace frontend {

void GameScene::Describe(core::TypeBuilder<GameScene>& t) { t.Method("ShowAd", &GameScene::ShowAd); }

void GameScene::Start() {
  shell::UIManager::Instance().ShowPanel<shell::GamePanel>();
  // Scaled game time: a frozen clock holds the message back.
  Invoke(kAdDelay, [this] { ShowAd(); });
}

void GameScene::ShowAd() { host::ClientIdeSystem::Control("onReqOperate", 2); }

}  // namespace frontend
