#pragma once
// The play scene's navigator: pages through the makeover activities, leads
// to the accessory step, asks before going back to the menu (also on the
// back key), captures the picture and holds the music and sound switches.
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Toggle.h"
#include "frontend/CameraFlash.h"

namespace frontend {

class GUIManager : public core::Component {
 public:
  static void Describe(core::TypeBuilder<GUIManager>& t);
  core::Ref<core::Toggle> soundToggle;
  core::Ref<core::Toggle> musicToggle;
  std::vector<core::Ref<core::SceneObject>> Activities;  // at least one
  core::Ref<core::SceneObject> Activity7;
  core::Ref<core::Button> Left;
  core::Ref<core::Button> Right;
  core::Ref<core::SceneObject> BackToMenudialog;
  int ActivityIndex = 0;
  // The capture button's feedback: the flash at once, the notice once the
  // picture is really saved.
  core::Ref<CameraFlash> flash;
  core::Ref<core::SceneObject> savedNotice;

  void Start() override;
  void Update() override;

  void NextActivity();
  void PreviousActivity();
  void GoToActivity7();
  // Shows the "back to the menu?" question (the home button, the back key):
  // leaving throws the makeover away, so it is never done without asking.
  void AskBackToMenu();
  void NotNow();
  void ShowDialog();
  void GoToMainMenu();
  void CaputreAndSave();
  void MusicToggle();
  void SoundToggle();
  void Restore() {}
  void MoreApps() {}
  void Facebook() {}

 private:
  bool accessoryStep_ = false;  // the accessory step was opened
};

}  // namespace frontend
