#pragma once
// The skin shop: skins bought with coins; one of them is in use.
#include <string>
#include <vector>

#include "core/scene/Ref.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"
#include "shell/CounterView.h"
#include "shell/SkinItem.h"

namespace shell {

class SkinShopPanel : public BasePanel, public SkinShop, public CounterView {
 public:
  static void Describe(core::TypeBuilder<SkinShopPanel>& t);
  core::Ref<core::Text> coins;
  core::Ref<core::Button> CloseBtn;
  core::Ref<core::Button> GetCoinsBtn;
  std::vector<core::Ref<SkinItem>> skinItems;  // by id
  std::string SaveSkinName = "ZoripItemSkin";
  std::string SaveCurrentSkinName = "CurrentZoripSkinNum";

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  // The balance may change behind the shop (the coin video it opened).
  void Update() override;

  void Buy(int id) override;
  void Use(int id) override;
  void ChangeCoins() override;
  void ChangeBrawn() override {}
  void RefItem();

  ShopStore Store() const { return {SaveSkinName, SaveCurrentSkinName}; }

 private:
  int shownCoins_ = -1;
};

// Items and their stored states shown together (shared by the shops).
template <class Item>
void ShowStoredStates(const std::vector<core::Ref<Item>>& items, const ShopStore& store) {
  for (auto& r : items)
    if (Item* item = r.Get()) item->UpdateState(store.State(item->id));
}
template <class Item>
std::vector<int> ItemIds(const std::vector<core::Ref<Item>>& items) {
  std::vector<int> ids;
  for (auto& r : items)
    if (Item* item = r.Get()) ids.push_back(item->id);
  return ids;
}
// The first-opening rule: item 0, when the shop has one, is owned and in use.
template <class Item>
void OwnFirstItem(const std::vector<core::Ref<Item>>& items, const ShopStore& store) {
  for (auto& r : items)
    if (Item* item = r.Get(); item && item->id == 0) store.OwnFirst();
}
template <class Item>
Item* ItemAt(const std::vector<core::Ref<Item>>& items, int id) {
  if (id < 0 || static_cast<size_t>(id) >= items.size()) return nullptr;
  return items[static_cast<size_t>(id)].Get();
}

}  // namespace shell
