#include "frontend/MenuScript.h"

#include "core/data/Registry.h"
#include "core/platform/Input.h"
#include "core/scene/Show.h"
#include "frontend/BackScript.h"
#include "services/MusicManager.h"
#include "host/AdShow.h"
#include "maker/ConsoliVelmUtills.h"

namespace frontend {

void MenuScript::Describe(core::TypeBuilder<MenuScript>& t) {
  t.Field("selectionScreen", &MenuScript::selectionScreen);
  t.Field("menuScreen", &MenuScript::menuScreen);
  t.Field("soundToggle", &MenuScript::soundToggle);
  t.Field("musicToggle", &MenuScript::musicToggle);
  t.Field("ExitDialog", &MenuScript::ExitDialog);
  t.Field("LOGoutDialog", &MenuScript::LOGoutDialog);
  t.Method("GoToSelectionScreen", &MenuScript::GoToSelectionScreen);
  t.Method("ShowExitDialog", &MenuScript::ShowExitDialog);
  t.Method("ShowLogoutDialog", &MenuScript::ShowLogoutDialog);
  t.Method("YesButtonClicked", &MenuScript::YesButtonClicked);
  t.Method("ExitAndLogOff", &MenuScript::ExitAndLogOff);
  t.Method("BtnMoreGame", &MenuScript::BtnMoreGame);
  t.Method("BtnYscl", &MenuScript::BtnYscl);
  t.Method("BtnLogout", &MenuScript::BtnLogout);
  t.Method("ButtonClickSound", &MenuScript::ButtonClickSound);
  t.Method("RateUs", &MenuScript::RateUs);
  t.Method("PrivacyPolicy", &MenuScript::PrivacyPolicy);
  t.Method("MusicToggle", &MenuScript::MusicToggle);
  t.Method("SoundToggle", &MenuScript::SoundToggle);
}

namespace {
}  // namespace

void MenuScript::Start() {
  // The switches may have been turned off elsewhere (the play scene, the
  // shell's settings): show them as they are stored.
  services::MusicManager::ShowStoredSwitches(musicToggle.Get(), soundToggle.Get());
  if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlayMusic(m->CameraSound);
}

void MenuScript::Update() {
  if (!core::Input::BackKeyDown()) return;
  // What is on top takes the key first: an open question closes, the
  // character selection goes back to the menu; only the menu itself asks
  // to leave the game.
  auto shown = [](const core::Ref<core::SceneObject>& o) { return o && o->ActiveSelf(); };
  if (shown(ExitDialog) || shown(LOGoutDialog)) {
    ExitAndLogOff();
  } else if (shown(selectionScreen)) {
    if (BackScript* back = Object().GetComponent<BackScript>()) {
      back->BackToMenu();
    } else {
      core::Show(menuScreen, true);
      core::Show(selectionScreen, false);
    }
  } else if (!maker::ConsoliVelmUtills::showExitAd()) {
    // A host without the maker's utility class: the channel's exit flow,
    // with this menu's own exit dialog.
    host::AdShow::AdQuitFrom([self = core::Ref<MenuScript>(this)] {
      if (MenuScript* m = self.Get()) m->ShowExitDialog();
    });
  }
}

void MenuScript::GoToSelectionScreen() {
  host::AdShow::AdStartToGame();
  services::MusicManager::PlayClick();
  core::Show(selectionScreen, true);
  core::Show(menuScreen, false);
}

void MenuScript::ShowExitDialog() {
  services::MusicManager::PlayClick();
  core::Show(ExitDialog, true);
  host::AdShow::AdCom();
}

void MenuScript::ShowLogoutDialog() {
  services::MusicManager::PlayClick();
  core::Show(LOGoutDialog, true);
  host::AdShow::AdCom();
}

void MenuScript::YesButtonClicked() {
  services::MusicManager::PlayClick();
  host::AdShow::AdQuit();
}

void MenuScript::ExitAndLogOff() {
  services::MusicManager::PlayClick();
  core::Show(ExitDialog, false);
  core::Show(LOGoutDialog, false);
  host::AdShow::AdHome();
}

void MenuScript::BtnMoreGame() {
  services::MusicManager::PlayClick();
  host::AdShow::AdMore();
}

void MenuScript::BtnYscl() {
  services::MusicManager::PlayClick();
  host::AdShow::AdYscl();
}

void MenuScript::BtnLogout() {
  services::MusicManager::PlayClick();
  host::AdShow::AdLogout();
}

void MenuScript::ButtonClickSound() {
  services::MusicManager::PlayClick();
  host::AdShow::AdCom();
}

// The front menu sets the sources directly; the effect is the navigator's.
void MenuScript::MusicToggle() {
  services::MusicManager::PlayClick();
  host::AdShow::AdCom();
  core::Toggle* t = musicToggle.Get();
  services::MusicManager::SetMusicSwitch(t && t->IsOn());
}

void MenuScript::SoundToggle() {
  services::MusicManager::PlayClick();
  host::AdShow::AdCom();
  core::Toggle* t = soundToggle.Get();
  services::MusicManager::SetSoundSwitch(t && t->IsOn());
}

}  // namespace frontend
