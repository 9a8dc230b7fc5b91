/*
 * Sets the lock mark from the stored unlock value each time the component is enabled, so a change
 * made while it was disabled shows on the next enable.
 */
#include "makeover/CharacterScript.h"

#include <string>

#include "core/data/Registry.h"
#include "core/store/Preferences.h"

namespace makeover {

void CharacterScript::Describe(core::TypeBuilder<CharacterScript>& t) {
  t.Field("Lock", &CharacterScript::Lock);
  t.Field("CharacterIndex", &CharacterScript::CharacterIndex);
}

void CharacterScript::OnEnable() {
  // A character with nothing stored reads as -1 and so counts as locked.
  int unlocked = core::Preferences::GetInt("Character" + std::to_string(CharacterIndex), -1);
  if (core::SceneObject* lock = Lock.Get()) lock->SetActive(unlocked != 1);
}

}  // namespace makeover
