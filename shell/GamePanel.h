#pragma once
// The level scene's overlay: level title, pause and settings.
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"

namespace shell {

class GamePanel : public BasePanel {
 public:
  core::Ref<core::Button> pauseBtn;
  core::Ref<core::Button> settingBtn;
  core::Ref<core::Text> LevelName;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // "第3关" / "LV3" in the current language.
  static std::string LevelTitle(int level);
};

}  // namespace shell
