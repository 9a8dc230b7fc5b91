/*
 * Lets the player pick a skin, confirm it and earn it with a video. OnPanelCall routes requests by
 * name: UnLock stores the choice in tempId, opens the confirmation and subscribes to its button,
 * whose click runs UnLockSkin to ask for the video. A watched video writes the skin as owned and
 * redraws the items, while Use hands the id to the store and redraws if it accepts. RefItem draws
 * from the stored states, not from fields of the panel.
 */
#include "shell/UnlockSkinShopPanel.h"

#include <memory>

#include "core/store/Preferences.h"
#include "core/util/Log.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/SkinShopPanel.h"
#include "shell/UIManager.h"
#include "shell/UnlockPanel.h"

namespace shell {

void UnlockSkinShopPanel::Describe(core::TypeBuilder<UnlockSkinShopPanel>& t) {
  DescribeBasePanel(t);
  t.Field("CloseBtn", &UnlockSkinShopPanel::CloseBtn);
  t.Field("skinItems", &UnlockSkinShopPanel::skinItems);
  t.Field("SaveSkinName", &UnlockSkinShopPanel::SaveSkinName);
  t.Field("SaveCurrentSkinName", &UnlockSkinShopPanel::SaveCurrentSkinName);
  t.Method("UnLockSkin", &UnlockSkinShopPanel::UnLockSkin);
}

void UnlockSkinShopPanel::Init() {
  OnClick(CloseBtn, [] {
    UIManager::Instance().HidePanel<UnlockSkinShopPanel>();
    Click();
  });
  // Runs before RefItem, so the first drawing already shows any state stored here.
  OwnFirstItem(skinItems, Store());
  RefItem();
}

void UnlockSkinShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdCom();
}

void UnlockSkinShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdHome();
}

void UnlockSkinShopPanel::RefItem() { ShowStoredStates(skinItems, Store()); }

void UnlockSkinShopPanel::Use(int id) {
  UnlockSkinItem* item = ItemAt(skinItems, id);
  if (!item) {
    core::Log::Warning("UnlockSkinShopPanel: no skin " + std::to_string(id));
    return;
  }
  if (Store().Use(item->id, ItemIds(skinItems))) RefItem();
}

void UnlockSkinShopPanel::UnLock(int id) {
  // Set before the confirmation opens, because UnLockSkin reads it only when the button is
  // clicked; choosing another skin first replaces it.
  tempId = id;
  UnlockPanel* confirm = UIManager::Instance().ShowPanel<UnlockPanel>();
  if (!confirm) return;
  // The confirmation's unlock button asks for this shop's video; one
  // listener however often a skin is chosen.
  if (core::Button* b = confirm->unLockBtn.Get()) unlockClick_ = b->onClick.Subscribe([this] { UnLockSkin(); });
}

void UnlockSkinShopPanel::UnLockSkin() {
  UnlockSkinItem* item = ItemAt(skinItems, tempId);
  if (!item) {
    core::Log::Warning("UnlockSkinShopPanel: no skin " + std::to_string(tempId) + " to unlock");
    return;
  }
  // The chosen skin travels with the request: the answer may come after
  // this shop has closed.
  const ShopStore store = Store();
  const int id = item->id;
  core::Ref<UnlockSkinShopPanel> self(this);
  auto answered = std::make_shared<bool>(false);
  host::ClientIdeSystem::Control(
      "ADShowVideo", kVideoTag, true,
      host::ClientIdeSystem::VideoCallback([self, store, id, answered](bool watched) {
        // An unwatched video leaves `answered` false and the confirmation open, so the player can
        // try again.
        if (!watched) {
          host::AdShow::AdAlert("领取皮肤失败!", "Failed to claim skin!");
          return;
        }
        if (std::exchange(*answered, true)) return;
        // An owned skin stays as it is (a skin in use keeps its mark).
        if (store.State(id) == 0) {
          core::Preferences::SetInt(store.Key(id), 1);
          core::Preferences::Save();
        }
        // The shop may be gone by now; the skin is stored either way, and Init draws it when the
        // shop is next opened.
        if (UnlockSkinShopPanel* p = self.Get()) p->RefItem();
        UIManager::Instance().HidePanel<UnlockPanel>();
        host::AdShow::AdAlert("恭喜成功获得新皮肤!", "Congratulations on successfully obtaining a new skin!");
      }));
}

bool UnlockSkinShopPanel::OnPanelCall(std::string_view call, int value) {
  // A call named UnLock with value 3 runs UnLock(3); an unknown name gives false and changes
  // nothing.
  if (call == "UnLock") UnLock(value);
  else if (call == "Use") Use(value);
  else return false;
  return true;
}

}  // namespace shell
