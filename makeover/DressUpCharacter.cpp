/*
 * Shows the selected body and hair by looking up their indices in two sprite lists, afresh on each
 * enable. It also tracks the impact currently worn, so that the hair of the previous one can be
 * hidden when another takes over.
 */
#include "makeover/DressUpCharacter.h"

#include "core/data/Registry.h"
#include "makeover/Impact.h"
#include "services/SessionManager.h"

namespace makeover {

void DressUpCharacter::Describe(core::TypeBuilder<DressUpCharacter>& t) {
  t.Field("Character", &DressUpCharacter::Character);
  t.Field("CharacterHairs", &DressUpCharacter::CharacterHairs);
  t.Field("CharacterMouth", &DressUpCharacter::CharacterMouth);
  t.Field("CharacterSprite", &DressUpCharacter::CharacterSprite);
  t.Field("CharacterHairSprite", &DressUpCharacter::CharacterHairSprite);
  t.Field("CharacterMouthSprite", &DressUpCharacter::CharacterMouthSprite);
  t.Field("currentImpact", &DressUpCharacter::currentImpact);
}

void DressUpCharacter::OnEnable() { UpdateCharacter(services::SessionManager::SelectedCharacter, services::SessionManager::SelectedHairs); }

void DressUpCharacter::UpdateCharacter(int cNo, int hNo) {
  if (cNo < 0 || static_cast<size_t>(cNo) >= CharacterSprite.size()) return;
  if (core::Image* body = Character.Get()) body->SetSprite(CharacterSprite[static_cast<size_t>(cNo)]);
  // The body is already set by now: cNo 1 with hNo -1 changes the body and leaves the hair picture
  // as it was.
  if (hNo < 0 || static_cast<size_t>(hNo) >= CharacterHairSprite.size()) return;
  if (core::Image* hair = CharacterHairs.Get()) hair->SetSprite(CharacterHairSprite[static_cast<size_t>(hNo)]);
}

void DressUpCharacter::ChangeCharacter(Impact* newImpact) {
  // The old impact is hidden before the reference is overwritten, as it could not be reached
  // afterwards. A null newImpact just hides the old one and leaves nothing current.
  if (Impact* old = currentImpact.Get()) old->HideHair();
  currentImpact = newImpact;
}

}  // namespace makeover
