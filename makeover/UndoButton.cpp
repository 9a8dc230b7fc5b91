/*
 * Keeps one button in step with GameManager: each frame it asks CanUndo and redraws on a change,
 * while a tap plays the click and calls Undo.
 */
#include "makeover/UndoButton.h"

#include "core/data/Registry.h"
#include "makeover/GameManager.h"
#include "services/MusicManager.h"

namespace makeover {

void UndoButton::Describe(core::TypeBuilder<UndoButton>& t) {
  t.Field("button", &UndoButton::button);
  t.Field("group", &UndoButton::group);
  t.Field("disabledAlpha", &UndoButton::disabledAlpha);
}

namespace {
bool SomethingToTakeBack() {
  GameManager* gm = GameManager::instance.Get();
  return gm && gm->CanUndo();
}
}  // namespace

void UndoButton::Start() {
  if (!button) button = Object().GetComponent<core::Button>();
  if (!group) group = Object().GetComponent<core::OpacityGroup>();
  if (core::Button* b = button.Get())
    click_ = b->onClick.Subscribe([] {
      services::MusicManager::PlayClick();
      // GameManager is looked up at each tap, so with none present the tap only clicks.
      if (GameManager* gm = GameManager::instance.Get()) gm->Undo();
    });
  Show(SomethingToTakeBack());
}

void UndoButton::Update() {
  const bool can = SomethingToTakeBack();
  // Only a change reaches the button: with shown_ 1 and can false, 0 differs from 1 and Show runs
  // once.
  if (shown_ != static_cast<int>(can)) Show(can);
}

void UndoButton::Show(bool can) {
  shown_ = can;
  if (core::Button* b = button.Get()) b->SetInteractable(can);
  if (core::OpacityGroup* g = group.Get()) g->SetAlpha(can ? 1.0f : disabledAlpha);
}

}  // namespace makeover
