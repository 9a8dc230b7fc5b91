#pragma once
// Sound settings: two on/off switches (the makeover sound manager's music
// and sounds) and two volume sliders (the shell audio's levels), plus the
// support e-mail line.
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Slider.h"
#include "core/ui/Text.h"
#include "core/ui/Toggle.h"
#include "shell/BasePanel.h"

namespace shell {

class SettingPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<SettingPanel>& t);
  core::Ref<core::Button> closeBtn;
  core::Ref<core::Slider> musicSlider;
  core::Ref<core::Slider> soundSlider;
  core::Ref<core::Text> email;
  core::Ref<core::Toggle> soundToggle;
  core::Ref<core::Toggle> musicToggle;
  core::Ref<core::SceneObject> SoundOff;
  core::Ref<core::SceneObject> MusicOff;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void MusicToggle();
  void SoundToggle();
  void OpenPanel();
  void playMusic();
  void playSound();

  static constexpr std::string_view kMusicKey = "MusicVolume";
  static constexpr std::string_view kSoundKey = "SoundVolume";
  static constexpr float kSoundOnVolume = 0.8f;

 private:
  void ShowLevels();
};

}  // namespace shell
