/*
 * Keeps the level number in memory over the stored one and picks the level object to show from it.
 */
#include "shell/LevelManager.h"

#include "core/Engine.h"
#include "core/scene/Scene.h"
#include "core/store/Preferences.h"
#include "core/util/Random.h"

namespace shell {

LevelManager& LevelManager::Instance() { return core::Engine::Get().Owned<LevelManager>(); }

// 0 doubles as the unread mark, so a stored 0 or a missing key is looked up again on each call.
int LevelManager::Level() {
  if (level == 0) level = core::Preferences::GetInt(levelPPName, 0);
  return level;
}

void LevelManager::Level(int value) {
  level = value;
  core::Preferences::SetInt(levelPPName, level);
  core::Preferences::Save();
}

void LevelManager::StartLevel() { core::Scenes::LoadScene(kLevelScene); }

void LevelManager::InitLevel() {
  if (Levels.empty()) return;
  for (auto& l : Levels)
    if (core::SceneObject* o = l.Get()) o->SetActive(false);
  int count = static_cast<int>(Levels.size());
  // Numbers start at 1, indexes at 0: with five objects, level 5 shows index 4, while level 6 or
  // level 0 draws one at random.
  int index = Level() - 1;
  if (Level() > count || index < 0) index = core::Random::Range(0, count);
  currentLevel = index;
  if (core::SceneObject* o = Levels[index].Get()) o->SetActive(true);
}

}  // namespace shell
