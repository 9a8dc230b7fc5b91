#pragma once
// The makeover's front menu: play (to the character selection), exit and
// logout dialogs, service buttons and the music and sound switches. The
// back key asks the host's exit dialog.
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Toggle.h"

namespace frontend {

class MenuScript : public core::Component {
 public:
  static void Describe(core::TypeBuilder<MenuScript>& t);
  core::Ref<core::SceneObject> selectionScreen;
  core::Ref<core::SceneObject> menuScreen;
  core::Ref<core::Toggle> soundToggle;
  core::Ref<core::Toggle> musicToggle;
  core::Ref<core::SceneObject> ExitDialog;
  core::Ref<core::SceneObject> LOGoutDialog;

  void Start() override;
  void Update() override;

  void GoToSelectionScreen();
  void ShowExitDialog();
  void ShowLogoutDialog();
  void YesButtonClicked();
  void ExitAndLogOff();
  void BtnMoreGame();
  void BtnYscl();
  void BtnLogout();
  void ButtonClickSound();
  void RateUs() {}
  void PrivacyPolicy() {}
  void MusicToggle();
  void SoundToggle();
};

}  // namespace frontend
