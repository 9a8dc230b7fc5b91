/*
 * Ties the skin items to their stored states and to the coin balance. Item clicks arrive in Buy
 * and Use, which go through a ShopStore built from the two key names; after a success the items
 * are redrawn from the store. The balance on show is kept in shownCoins_, so Update notices a
 * change made elsewhere.
 */
#include "shell/SkinShopPanel.h"

#include "core/util/Log.h"
#include "host/AdShow.h"
#include "shell/BrawnManager.h"
#include "shell/GetCoinsPanel.h"
#include "shell/UIManager.h"

namespace shell {

void SkinShopPanel::Describe(core::TypeBuilder<SkinShopPanel>& t) {
  DescribeBasePanel(t);
  t.Field("coins", &SkinShopPanel::coins);
  t.Field("CloseBtn", &SkinShopPanel::CloseBtn);
  t.Field("GetCoinsBtn", &SkinShopPanel::GetCoinsBtn);
  t.Field("skinItems", &SkinShopPanel::skinItems);
  t.Field("SaveSkinName", &SkinShopPanel::SaveSkinName);
  t.Field("SaveCurrentSkinName", &SkinShopPanel::SaveCurrentSkinName);
}

void SkinShopPanel::Init() {
  ChangeCoins();
  OnClick(CloseBtn, [] {
    Click();
    UIManager::Instance().HidePanel<SkinShopPanel>();
  });
  OnClick(GetCoinsBtn, [] {
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
    Click();
  });
  // Comes before RefItem so that item 0 already shows as in use on the first opening.
  OwnFirstItem(skinItems, Store());
  RefItem();
}

void SkinShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdCom();
}

void SkinShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdHome();
}

void SkinShopPanel::Update() {
  if (Started() && BrawnManager::Instance().Coins() != shownCoins_) ChangeCoins();
}

void SkinShopPanel::ChangeCoins() {
  shownCoins_ = BrawnManager::Instance().Coins();
  if (core::Text* t = coins.Get()) t->SetText(std::to_string(shownCoins_));
}

void SkinShopPanel::RefItem() { ShowStoredStates(skinItems, Store()); }

void SkinShopPanel::Buy(int id) {
  Click();
  // `id` is a position in skinItems here, while the store uses item->id, so the list must be in id
  // order.
  SkinItem* item = ItemAt(skinItems, id);
  if (!item) {
    core::Log::Warning("SkinShopPanel: no skin " + std::to_string(id));
    return;
  }
  if (!Store().Buy(item->id, item->price)) return;
  ChangeCoins();
  RefItem();
}

void SkinShopPanel::Use(int id) {
  Click();
  SkinItem* item = ItemAt(skinItems, id);
  if (!item) {
    core::Log::Warning("SkinShopPanel: no skin " + std::to_string(id));
    return;
  }
  // All items are redrawn because the one used before loses its mark.
  if (Store().Use(item->id, ItemIds(skinItems))) RefItem();
}

}  // namespace shell
