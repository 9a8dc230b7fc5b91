/*
 * Shows one of three accessory groups at a time and then hands over to the next step. The Activate
 * methods all go through Only, which plays the click and switches the groups. NextActivity plays a
 * voice clip, calls AdShow, shows activity8 and hides this object.
 */
#include "frontend/Activity7Script.h"

#include "core/data/Registry.h"
#include "services/MusicManager.h"
#include "host/AdShow.h"

namespace frontend {

void Activity7Script::Describe(core::TypeBuilder<Activity7Script>& t) {
  t.Field("Earings", &Activity7Script::Earings);
  t.Field("Tatoos", &Activity7Script::Tatoos);
  t.Field("Gems", &Activity7Script::Gems);
  t.Field("activity8", &Activity7Script::activity8);
  t.Field("Right", &Activity7Script::Right);
  t.Method("ActivateEarings", &Activity7Script::ActivateEarings);
  t.Method("ActivateTatoos", &Activity7Script::ActivateTatoos);
  t.Method("ActivateGems", &Activity7Script::ActivateGems);
  t.Method("NextActivity", &Activity7Script::NextActivity);
}

// shown must be one of the three members itself, as the loop compares addresses: a copy of Gems
// would match none and hide every group.
void Activity7Script::Only(const core::Ref<core::SceneObject>& shown) {
  services::MusicManager::PlayClick();
  for (auto* group : {&Earings, &Tatoos, &Gems})
    if (core::SceneObject* o = group->Get()) o->SetActive(group == &shown);
}

void Activity7Script::ActivateEarings() { Only(Earings); }
void Activity7Script::ActivateTatoos() { Only(Tatoos); }
void Activity7Script::ActivateGems() { Only(Gems); }

void Activity7Script::NextActivity() {
  if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlayMusic(m->voice2);
  host::AdShow::AdWin();
  if (core::SceneObject* o = activity8.Get()) o->SetActive(true);
  Object().SetActive(false);
  if (core::Button* b = Right.Get()) b->SetInteractable(false);
}

}  // namespace frontend
