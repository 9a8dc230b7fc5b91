/*
 * Keeps two parallel item lists over one coin balance, each with its own tab object, save name and
 * key of the item in use. Skins are served through the SkinShop overrides Buy and Use, wear
 * through the panel's own BuyWear and UseWear, and both routes build their ShopStore on demand.
 */
#pragma once
// The shop with two tabs: skins and wear, both bought with coins. The wear
// in use is shown by WearEquip.
#include <string>
#include <vector>

#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"
#include "shell/CounterView.h"
#include "shell/SkinItem.h"

namespace shell {

class ShopPanel : public BasePanel, public SkinShop, public CounterView {
 public:
  static void Describe(core::TypeBuilder<ShopPanel>& t);
  core::Ref<core::Text> coins;
  core::Ref<core::Button> CloseBtn;
  core::Ref<core::Button> RoleBtn;
  core::Ref<core::Button> WearBtn;
  core::Ref<core::Button> GetCoinsBtn;
  core::Ref<core::SceneObject> RoleForm;  // the skin tab
  core::Ref<core::SceneObject> WearForm;  // the wear tab
  std::vector<core::Ref<SkinItem>> skinItems;
  std::vector<core::Ref<WearItem>> wearItems;
  std::string SaveSkinName = "RunItemSkin";
  std::string SaveWearName = "RunItemWear";

  static constexpr const char* kCurrentSkinKey = "CurrentSkinNum";
  static constexpr const char* kCurrentWearKey = "CurrentWearNum";

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  void Update() override;

  void ChangeCoins() override;
  void ChangeBrawn() override {}
  void Buy(int id) override;
  void Use(int id) override;
  void RefItem();
  void BuyWear(int id);
  void UseWear(int id);
  void RefWearItem();
  void ChangeRoleForm();
  void ChangeWearForm();

  // Built afresh on each call from the current save name, which is a described field and so may
  // differ from the default given above.
  ShopStore SkinStore() const { return {SaveSkinName, kCurrentSkinKey}; }
  ShopStore WearStore() const { return {SaveWearName, kCurrentWearKey}; }

 private:
  // The balance last written to the text; -1 stands for nothing drawn yet.
  int shownCoins_ = -1;
};

}  // namespace shell
