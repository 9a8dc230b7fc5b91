#pragma once
// The level scene's overlay: level title, pause and settings.
#include <string>
#include <vector>

#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"

namespace shell {

class GamePanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<GamePanel>& t);
  core::Ref<core::Button> pauseBtn;
  core::Ref<core::Button> settingBtn;
  core::Ref<core::Text> LevelName;
  // The scenes the level is played in; loading any other one (home, by
  // whatever way) ends the overlay, and entering one shows the current level.
  std::vector<std::string> levelScenes{"GameScene", "GamePlay"};

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  // The title and the level's objects for the level now stored.
  void Refresh();

  // "第3关" / "LV3" in the current language.
  static std::string LevelTitle(int level);
};

}  // namespace shell
