#pragma once
// The level number shown in the level title, and the start of the level
// scene. The number is read from the store on first use and written
// through, and saved, on every change.
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"

namespace core {
class Engine;
}

namespace shell {

class LevelManager {
 public:
  static LevelManager& Instance();

  // Level objects of a level-based scene; the shared instance has none.
  std::vector<core::Ref<core::SceneObject>> Levels;
  int currentLevel = 1;
  int level = 0;  // 0: not read yet
  std::string levelPPName = "ZoripLevel";

  int Level();
  void Level(int value);
  // Loads the level scene.
  void StartLevel();
  // Shows the level object of the current number (a random one past the
  // last); does nothing without level objects.
  void InitLevel();

  // Forgets the held number; the next read comes from the store.
  void Forget() { level = 0; }

  static constexpr std::string_view kLevelScene = "GameScene";

 private:
  friend class core::Engine;  // one per engine
  LevelManager() = default;
};

}  // namespace shell
