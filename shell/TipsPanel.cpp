/*
 * Shows a prize picture with its count and runs the caller's action when the button is pressed.
 * UpdateContext sets up one prize and the first press uses it up.
 */
#include "shell/TipsPanel.h"

#include <string>

#include "host/AdShow.h"
#include "shell/UIManager.h"

namespace shell {

void TipsPanel::Describe(core::TypeBuilder<TipsPanel>& t) {
  DescribeBasePanel(t);
  t.Field("image", &TipsPanel::image);
  t.Field("countText", &TipsPanel::countText);
  t.Field("getBtn", &TipsPanel::getBtn);
  t.Field("sprites", &TipsPanel::sprites);
}

void TipsPanel::Init() {
  OnClick(getBtn, [this] {
    if (!std::exchange(hasPrize_, false) && Hiding()) return;  // taken already, on its way out
    // Emptied before the call, so the action runs once per UpdateContext, however often the button
    // is pressed.
    if (auto action = std::exchange(GetAction, nullptr)) action();
    UIManager::Instance().HidePanel<TipsPanel>();
    Click();
  });
}

void TipsPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdCom();
}

void TipsPanel::UpdateContext(int type, int count, std::function<void()> cellBack) {
  if (core::Text* t = countText.Get()) t->SetText(std::to_string(count));
  GetImg(type);
  GetAction = std::move(cellBack);
  hasPrize_ = true;
}

void TipsPanel::GetImg(int type) {
  size_t index = type == kStamina ? 1 : 0;
  core::Image* img = image.Get();
  // With no sprite for the type, the earlier picture stays.
  if (!img || index >= sprites.size()) return;
  img->SetSprite(sprites[index]);
  img->SetNativeSize();
}

}  // namespace shell
