/*
 * Steps back through the front menu and makeover screens by showing the earlier one and hiding the
 * one being left. Each handler works on a fixed pair of screens and no current screen is tracked,
 * so a call is right only while the later screen of its pair is showing. Every step is logged, and
 * the returns to the menu and the character selection also play a sound if a music manager exists.
 */
#include "frontend/BackScript.h"

#include "core/data/Registry.h"
#include "services/MusicManager.h"
#include "maker/ConsoliVelmUtills.h"

namespace frontend {

void BackScript::Describe(core::TypeBuilder<BackScript>& t) {
  t.Field("MainMenu", &BackScript::MainMenu);
  t.Field("CharacterSelection", &BackScript::CharacterSelection);
  t.Field("Screen1", &BackScript::Screen1);
  t.Field("Screen2", &BackScript::Screen2);
  t.Field("Screen3", &BackScript::Screen3);
  t.Method("BackToMenu", &BackScript::BackToMenu);
  t.Method("BackToCharacterSelection", &BackScript::BackToCharacterSelection);
  t.Method("BackToScreen1", &BackScript::BackToScreen1);
  t.Method("BackToScreen2", &BackScript::BackToScreen2);
}

namespace {
// Each half stands alone: an empty reference skips its own change and still lets the other happen.
void Step(const core::Ref<core::SceneObject>& show, const core::Ref<core::SceneObject>& hide) {
  if (core::SceneObject* o = show.Get()) o->SetActive(true);
  if (core::SceneObject* o = hide.Get()) o->SetActive(false);
}
}  // namespace

void BackScript::BackToMenu() {
  Step(MainMenu, CharacterSelection);
  maker::ConsoliVelmUtills::logScreen("Back TO Main Menu");
  if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlaySound(m->mainMenu);
}

void BackScript::BackToCharacterSelection() {
  Step(CharacterSelection, Screen1);
  maker::ConsoliVelmUtills::logScreen("Back To Selection Screen");
  if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlaySound(m->levelSelection);
}

void BackScript::BackToScreen1() {
  Step(Screen1, Screen2);
  maker::ConsoliVelmUtills::logScreen("Back To FIrst Screen");
}

void BackScript::BackToScreen2() {
  Step(Screen2, Screen3);
  maker::ConsoliVelmUtills::logScreen("Back To hiar style screen");
}

}  // namespace frontend
