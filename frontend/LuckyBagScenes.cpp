#include "frontend/LuckyBagScenes.h"

#include "core/data/Registry.h"
#include "shell/UIManager.h"

namespace frontend {


// By name: the panels belong to the shell and may be absent from a build.
void FDScene::Start() { shell::UIManager::Instance().ShowPanel(kPanel); }
void FDYScene::Start() { shell::UIManager::Instance().ShowPanel(kPanel); }

}  // namespace frontend
