/*
 * Sells skins and wear for coins and switches the one in use. A purchase goes from the item id to
 * the listed item, then to the matching ShopStore with that item's price, and only when the store
 * accepts are the coin counter and the item states drawn again. The stores decide on ownership;
 * the panel holds just the references, the save names and the last balance it drew. Init wires the
 * buttons and draws both lists for the first time.
 */
#include "shell/ShopPanel.h"

#include "core/util/Log.h"
#include "host/AdShow.h"
#include "shell/BrawnManager.h"
#include "shell/GetCoinsPanel.h"
#include "shell/SkinShopPanel.h"
#include "shell/UIManager.h"

namespace shell {

void ShopPanel::Describe(core::TypeBuilder<ShopPanel>& t) {
  DescribeBasePanel(t);
  t.Field("coins", &ShopPanel::coins);
  t.Field("CloseBtn", &ShopPanel::CloseBtn);
  t.Field("RoleBtn", &ShopPanel::RoleBtn);
  t.Field("WearBtn", &ShopPanel::WearBtn);
  t.Field("GetCoinsBtn", &ShopPanel::GetCoinsBtn);
  t.Field("RoleForm", &ShopPanel::RoleForm);
  t.Field("WearForm", &ShopPanel::WearForm);
  t.Field("skinItems", &ShopPanel::skinItems);
  t.Field("wearItems", &ShopPanel::wearItems);
  t.Field("SaveSkinName", &ShopPanel::SaveSkinName);
  t.Field("SaveWearName", &ShopPanel::SaveWearName);
  t.Method("ChangeRoleForm", &ShopPanel::ChangeRoleForm);
  t.Method("ChangeWearForm", &ShopPanel::ChangeWearForm);
}

void ShopPanel::Init() {
  ChangeCoins();
  OnClick(CloseBtn, [] {
    Click();
    UIManager::Instance().HidePanel<ShopPanel>();
  });
  OnClick(GetCoinsBtn, [] {
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
    Click();
  });
  // The skins get this call before their first drawing, so RefItem shows the store as OwnFirstItem
  // leaves it. The wear list has no such step.
  OwnFirstItem(skinItems, SkinStore());
  RefItem();
  OnClick(RoleBtn, [this] {
    ChangeRoleForm();
    Click();
  });
  OnClick(WearBtn, [this] {
    ChangeWearForm();
    Click();
  });
  RefWearItem();
}

void ShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdCom();
}

void ShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdHome();
}

void ShopPanel::Update() {
  // Coins can change while the shop is open, so the balance is compared on each update and the
  // text is set only on a difference.
  if (Started() && BrawnManager::Instance().Coins() != shownCoins_) ChangeCoins();
}

void ShopPanel::ChangeCoins() {
  // Remembering the drawn value is what keeps Update quiet until the next change.
  shownCoins_ = BrawnManager::Instance().Coins();
  if (core::Text* t = coins.Get()) t->SetText(std::to_string(shownCoins_));
}

void ShopPanel::RefItem() { ShowStoredStates(skinItems, SkinStore()); }

void ShopPanel::RefWearItem() {
  ShowStoredStates(wearItems, WearStore());
  // The wear on show follows the one in use.
  for (WearEquip* e : Object().GetComponentsInChildren<WearEquip>(true)) e->Refresh();
}

void ShopPanel::Buy(int id) {
  Click();
  SkinItem* item = ItemAt(skinItems, id);
  if (!item) {
    core::Log::Warning("ShopPanel: no skin " + std::to_string(id));
    return;
  }
  // A refused purchase leaves the counter and the item states as they are.
  if (!SkinStore().Buy(item->id, item->price)) return;
  ChangeCoins();
  RefItem();
}

void ShopPanel::Use(int id) {
  Click();
  SkinItem* item = ItemAt(skinItems, id);
  if (!item) {
    core::Log::Warning("ShopPanel: no skin " + std::to_string(id));
    return;
  }
  // The store gets the ids of the whole list along with the chosen one; the states are redrawn
  // only if it reports success.
  if (SkinStore().Use(item->id, ItemIds(skinItems))) RefItem();
}

void ShopPanel::BuyWear(int id) {
  WearItem* item = ItemAt(wearItems, id);
  if (!item) {
    core::Log::Warning("ShopPanel: no wear " + std::to_string(id));
    return;
  }
  if (!WearStore().Buy(item->id, item->price)) return;
  ChangeCoins();
  RefWearItem();
}

void ShopPanel::UseWear(int id) {
  WearItem* item = ItemAt(wearItems, id);
  if (!item) {
    core::Log::Warning("ShopPanel: no wear " + std::to_string(id));
    return;
  }
  if (WearStore().Use(item->id, ItemIds(wearItems))) RefWearItem();
}

void ShopPanel::ChangeRoleForm() {
  // Both tabs are set on each switch, so pressing the same button twice changes nothing.
  if (core::SceneObject* o = RoleForm.Get()) o->SetActive(true);
  if (core::SceneObject* o = WearForm.Get()) o->SetActive(false);
}

void ShopPanel::ChangeWearForm() {
  if (core::SceneObject* o = RoleForm.Get()) o->SetActive(false);
  if (core::SceneObject* o = WearForm.Get()) o->SetActive(true);
}

}  // namespace shell
