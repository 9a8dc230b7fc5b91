/*
 * A tap plays the click and calls Select, which clears the listed groups and marks before it turns
 * on this tab's mark and passes the category to the GameManager. That order matters: the tab's own
 * mark may be in the list too.
 */
#include "makeover/ToolBarTab.h"

#include <string>

#include "core/data/Registry.h"
#include "core/store/Preferences.h"
#include "core/ui/Text.h"
#include "services/MusicManager.h"
#include "makeover/GameManager.h"

namespace makeover {

void ToolBarTab::Describe(core::TypeBuilder<ToolBarTab>& t) {
  t.Field("category", &ToolBarTab::category);
  t.Field("groups", &ToolBarTab::groups);
  t.Field("marks", &ToolBarTab::marks);
  t.Field("mark", &ToolBarTab::mark);
}


void ToolBarTab::OnPointerClick(core::PointerEventData&) {
  services::MusicManager::PlayClick();
  Select();
}

void ToolBarTab::Select() {
  for (auto& g : groups)
    if (core::SceneObject* o = g.Get()) o->SetActive(false);
  for (auto& m : marks)
    if (core::SceneObject* o = m.Get()) o->SetActive(false);
  if (core::SceneObject* o = mark.Get()) o->SetActive(true);
  if (GameManager* gm = GameManager::instance.Get()) gm->ActivateTools(category);
}

// Read on enabling, so a later change shows at the next enable; no stored balance shows as 0.
void CoinsBalanceText::OnEnable() {
  if (core::Text* t = Object().GetComponent<core::Text>())
    t->SetText("Your Coins Balance : " + std::to_string(core::Preferences::GetInt(GameManager::kCoinsKey, 0)));
}

}  // namespace makeover
