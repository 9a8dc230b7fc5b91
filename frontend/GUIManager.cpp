/*
 * Drives the play scene's controls: paging, the accessory step, the leave question, picture
 * capture and the sound switches. ActivityIndex names the activity on show, and paging moves it by
 * one while keeping the arrow buttons in step with the ends of the list. Opening the accessory
 * step hides that activity, turns both arrows off and sets a flag that is not cleared here.
 * Capture hands the work to the play session and reports success through a callback, while click,
 * shutter sound and flash follow the capture call.
 */
#include "frontend/GUIManager.h"

#include "core/data/Registry.h"
#include "core/platform/Input.h"
#include "core/scene/Scene.h"
#include "core/util/Log.h"
#include "core/scene/Show.h"
#include "services/MusicManager.h"
#include "host/AdShow.h"
#include "maker/ConsoliVelmUtills.h"
#include "makeover/GameManager.h"
#include "makeover/PopCue.h"
#include "services/SessionManager.h"

namespace frontend {

void GUIManager::Describe(core::TypeBuilder<GUIManager>& t) {
  t.Field("soundToggle", &GUIManager::soundToggle);
  t.Field("musicToggle", &GUIManager::musicToggle);
  t.Field("Activities", &GUIManager::Activities);
  t.Field("Activity7", &GUIManager::Activity7);
  t.Field("Left", &GUIManager::Left);
  t.Field("Right", &GUIManager::Right);
  t.Field("BackToMenudialog", &GUIManager::BackToMenudialog);
  t.Field("ActivityIndex", &GUIManager::ActivityIndex);
  t.Field("flash", &GUIManager::flash);
  t.Field("savedNotice", &GUIManager::savedNotice);
  t.Method("NextActivity", &GUIManager::NextActivity);
  t.Method("PreviousActivity", &GUIManager::PreviousActivity);
  t.Method("GoToActivity7", &GUIManager::GoToActivity7);
  t.Method("AskBackToMenu", &GUIManager::AskBackToMenu);
  t.Method("NotNow", &GUIManager::NotNow);
  t.Method("ShowDialog", &GUIManager::ShowDialog);
  t.Method("GoToMainMenu", &GUIManager::GoToMainMenu);
  t.Method("CaputreAndSave", &GUIManager::CaputreAndSave);
  t.Method("MusicToggle", &GUIManager::MusicToggle);
  t.Method("SoundToggle", &GUIManager::SoundToggle);
  t.Method("Restore", &GUIManager::Restore);
  t.Method("MoreApps", &GUIManager::MoreApps);
  t.Method("Facebook", &GUIManager::Facebook);
}

namespace {
void Interactable(const core::Ref<core::Button>& b, bool on) {
  if (core::Button* button = b.Get()) button->SetInteractable(on);
}
}  // namespace

void GUIManager::Start() {
  services::SessionManager::currentScreen = "MainMenu";
  maker::ConsoliVelmUtills::logScreen("Main Menu");
  services::MusicManager::ShowStoredSwitches(musicToggle.Get(), soundToggle.Get());
  if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlaySound(m->GamePlay);
}

void GUIManager::Update() {
  if (!core::Input::BackKeyDown()) return;
  // The key asks; pressed again while asking, it means "not now".
  core::SceneObject* dialog = BackToMenudialog.Get();
  // An empty dialog reference takes the other branch, so the state is read only from a dialog that
  // exists.
  if (dialog && dialog->ActiveSelf()) NotNow();
  else core::Show(BackToMenudialog, true);
}

void GUIManager::AskBackToMenu() {
  services::MusicManager::PlayClick();
  core::Show(BackToMenudialog, true);
}

// Moves one activity on without wrapping. With three activities and index 1, activity 1 is hidden,
// the index becomes 2, activity 2 is shown and Right goes off because 2 is the last.
void GUIManager::NextActivity() {
  services::MusicManager::PlayClick();
  host::AdShow::AdLevelChoose();
  int count = static_cast<int>(Activities.size());
  // Also covers an empty list and an index set out of range in the scene data, so both lookups
  // below stay within the list.
  if (ActivityIndex < 0 || ActivityIndex + 1 >= count) return;
  core::Show(Activities[static_cast<size_t>(ActivityIndex)], false);
  ++ActivityIndex;
  core::Show(Activities[static_cast<size_t>(ActivityIndex)], true);
  if (ActivityIndex == count - 1) Interactable(Right, false);
  // After a step forward there is always an activity behind, so Left can be turned on without a
  // check.
  Interactable(Left, true);
}

void GUIManager::PreviousActivity() {
  services::MusicManager::PlayClick();
  host::AdShow::AdLevelChoose();
  // Index 0 has nothing before it. The upper check keeps an out-of-range index from being used for
  // the lookup.
  if (ActivityIndex <= 0 || ActivityIndex >= static_cast<int>(Activities.size())) return;
  core::Show(Activities[static_cast<size_t>(ActivityIndex)], false);
  --ActivityIndex;
  core::Show(Activities[static_cast<size_t>(ActivityIndex)], true);
  if (ActivityIndex == 0) Interactable(Left, false);
  Interactable(Right, true);
}

void GUIManager::GoToActivity7() {
  // Once open (or led on to the photo step) it is not opened again under
  // what the player now sees.
  if (accessoryStep_) return;
  host::AdShow::AdCom();
  if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlayMusic(m->voice1);
  if (Activities.empty()) {
    core::Log::Warning("GUIManager: no activities; the accessory step stays closed");
    return;
  }
  // Set only after the empty-list exit, so a call that opened nothing doesn't block a later one.
  accessoryStep_ = true;
  // The current activity goes: left shown, its bar would stay live under
  // the accessory step.
  if (ActivityIndex >= 0 && ActivityIndex < static_cast<int>(Activities.size()))
    core::Show(Activities[static_cast<size_t>(ActivityIndex)], false);
  core::Show(Activity7, true);
  // The paging methods don't look at the accessory flag; the disabled arrows are what keep them
  // from showing an activity again behind this step.
  Interactable(Right, false);
  Interactable(Left, false);
}

void GUIManager::NotNow() {
  services::MusicManager::PlayClick();
  core::Show(BackToMenudialog, false);
}

// Shows no dialog: it leaves for the "Menu" scene at once. The question has to be asked earlier,
// through AskBackToMenu or the back key.
void GUIManager::ShowDialog() {
  services::MusicManager::PlayClick();
  host::AdShow::AdHome();
  core::Scenes::LoadScene("Menu");
}

void GUIManager::GoToMainMenu() { ShowDialog(); }

// The order matters: old feedback is hidden, the capture is requested, and only then do the click,
// shutter sound and flash start. Moving the flash above the capture could put the white sheet in
// the picture.
void GUIManager::CaputreAndSave() {
  makeover::GameManager* g = makeover::GameManager::instance.Get();
  // A second tap right after the first: the last flash and notice are not
  // part of the new picture.
  if (CameraFlash* f = flash.Get()) f->Object().SetActive(false);
  if (core::SceneObject* n = savedNotice.Get()) n->SetActive(false);
  if (g) {
    // The callback holds its own reference to the notice and not this manager, so it can still run
    // if the manager is gone by then.
    core::Ref<core::SceneObject> notice = savedNotice;
    g->CaptureAndSave([notice](bool ok) {
      core::SceneObject* n = notice.Get();
      // A failed save leaves the notice hidden, though the flash has already played.
      if (!ok || !n) return;
      if (auto* cue = n->GetComponent<makeover::PopCue>()) cue->Play();
      else n->SetActive(true);
    });
  } else {
    core::Log::Warning("GUIManager: no play session to capture");
  }
  services::MusicManager::PlayClick();
  if (g) {
    // The pixels are taken: the shutter's sound and flash cannot get in.
    if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlayMusic(m->CameraSound);
    if (CameraFlash* f = flash.Get()) f->Play();
  }
  maker::ConsoliVelmUtills::logScreen("Capture Screen shot");
}

void GUIManager::MusicToggle() {
  services::MusicManager::PlayClick();
  core::Toggle* t = musicToggle.Get();
  // A missing toggle counts as off, so the music switch is then set to off.
  services::MusicManager::SetMusicSwitch(t && t->IsOn());
}

void GUIManager::SoundToggle() {
  services::MusicManager::PlayClick();
  core::Toggle* t = soundToggle.Get();
  services::MusicManager::SetSoundSwitch(t && t->IsOn());
}

}  // namespace frontend
