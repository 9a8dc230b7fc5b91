// The skin shop, the two-tab shop and the video skin shop: first opening,
// buying with enough and too few coins, using, and unlocking by video.
#include "PrizesFixture.h"
#include "shell/GetCoinsPanel.h"
#include "shell/MainPanel.h"
#include "shell/ShopPanel.h"
#include "shell/SkinShopPanel.h"
#include "shell/UnlockPanel.h"
#include "shell/UnlockSkinShopPanel.h"

namespace {

using namespace shell;

class Shop : public PrizesFixture {
 protected:
  static int Pref(const std::string& key, int def = -99) { return core::Preferences::GetInt(key, def); }
  // "P", "B", "U", "D" for the price tag, buy, use and in-use buttons shown.
  static std::string Shows(const SkinItem* item) {
    std::string s;
    if (Shown(item->priceObj.Get())) s += 'P';
    if (Shown(item->buyBtn)) s += 'B';
    if (Shown(item->UseBtn)) s += 'U';
    if (Shown(item->UsedBtn)) s += 'D';
    return s;
  }
  template <class Item>
  static std::vector<int> States(const std::vector<core::Ref<Item>>& items, const std::string& prefix) {
    std::vector<int> out;
    for (auto& i : items) out.push_back(Pref(prefix + std::to_string(i->id), 0));
    return out;
  }
};

TEST_F(Shop, FirstOpeningOwnsSkinZeroOnlyOnce) {
  SkinShopPanel* p = Open<SkinShopPanel>();
  ASSERT_GE(p->skinItems.size(), 3u);
  EXPECT_EQ(Pref("ZoripItemSkin0"), 2);
  EXPECT_EQ(Pref("CurrentZoripSkinNum"), 0);
  EXPECT_EQ(Shows(p->skinItems[0].Get()), "D");
  for (size_t i = 1; i < p->skinItems.size(); ++i) EXPECT_EQ(Shows(p->skinItems[i].Get()), "PB") << i;
  EXPECT_EQ(p->skinItems[1]->priceText->text, "X" + std::to_string(p->skinItems[1]->price));

  bm().Coins(p->skinItems[2]->price);
  p->Buy(2);
  p->Use(2);
  Close<SkinShopPanel>();
  p = Open<SkinShopPanel>();
  EXPECT_EQ(Pref("ZoripItemSkin0"), 1);  // owned, not put back in use
  EXPECT_EQ(Pref("CurrentZoripSkinNum"), 2);
  EXPECT_EQ(Shows(p->skinItems[0].Get()), "U");
  EXPECT_EQ(Shows(p->skinItems[2].Get()), "D");
}

TEST_F(Shop, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
  MainPanel* main = Open<MainPanel>();
  SkinShopPanel* p = Open<SkinShopPanel>();
  SkinItem* item = p->skinItems[1].Get();
  const int price = item->price;
  ASSERT_GT(price, 0);

  bm().Coins(price - 1);
  Tap(item->buyBtn);
  EXPECT_EQ(bm().Coins(), price - 1);
  EXPECT_EQ(Pref("ZoripItemSkin1", 0), 0);
  EXPECT_NE(ui().GetPanel<GetCoinsPanel>(), nullptr);
  Close<GetCoinsPanel>();

  bm().Coins(price);  // exactly the price
  Frames(1);
  Tap(item->buyBtn);
  EXPECT_EQ(bm().Coins(), 0);
  EXPECT_EQ(Pref("ZoripCoins"), 0);
  EXPECT_EQ(Pref("ZoripItemSkin1"), 1);
  EXPECT_EQ(p->coins->text, "0");
  EXPECT_EQ(main->coins->text, "0");
  EXPECT_EQ(Shows(item), "U");
  EXPECT_EQ(Pref("ZoripItemSkin0"), 2);  // buying does not put it in use

  bm().Coins(price * 3);
  p->Buy(1);  // owned: not bought twice
  EXPECT_EQ(bm().Coins(), price * 3);
  p->Use(3);  // not owned: cannot be used
  EXPECT_EQ(Pref("CurrentZoripSkinNum"), 0);
}

TEST_F(Shop, UseMovesTheOneInUseMark) {
  // The home screen's mirror shows the skin in use; buying alone changes nothing.
  MainPanel* home = Open<MainPanel>();
  auto* mirror = home->Object().GetComponentInChildren<SkinEquip>();
  ASSERT_TRUE(mirror);
  auto inMirror = [&] {
    std::string shown;
    for (size_t i = 0; i < mirror->skins.size(); ++i)
      if (Shown(mirror->skins[i].Get())) shown += std::to_string(i);
    return shown;
  };
  EXPECT_EQ(inMirror(), "0");
  SkinShopPanel* p = Open<SkinShopPanel>();
  bm().Coins(100000);
  p->Buy(1);
  p->Buy(3);
  Frames(1);
  EXPECT_EQ(inMirror(), "0");
  for (int id : {1, 3, 3, 0}) {
    p->Use(id);  // 3 twice: it stays in use
    Frames(1);
    EXPECT_EQ(inMirror(), std::to_string(id));
    auto states = States(p->skinItems, "ZoripItemSkin");
    EXPECT_EQ(std::count(states.begin(), states.end(), 2), 1) << id;
    EXPECT_EQ(states[static_cast<size_t>(id)], 2);
    EXPECT_EQ(Pref("CurrentZoripSkinNum"), id);
    EXPECT_EQ(Shows(p->skinItems[static_cast<size_t>(id)].Get()), "D");
  }
}

TEST_F(Shop, ShopTabsSkinsAndWear) {
  ShopPanel* p = Open<ShopPanel>();
  EXPECT_TRUE(Shown(p->RoleForm.Get()));
  EXPECT_FALSE(Shown(p->WearForm.Get()));
  EXPECT_EQ(Pref("RunItemSkin0"), 2);
  EXPECT_EQ(Pref("CurrentSkinNum"), 0);
  EXPECT_EQ(Pref("CurrentWearNum"), -99);  // no wear in use by default
  // The skin tab's items act on this shop, not on the skin shop.
  bm().Coins(100000);
  Tap(p->skinItems[1]->buyBtn);
  EXPECT_EQ(Pref("RunItemSkin1"), 1);
  EXPECT_EQ(Pref("ZoripItemSkin1", 0), 0);
  Tap(p->skinItems[1]->UseBtn);
  EXPECT_EQ(Pref("CurrentSkinNum"), 1);
  EXPECT_EQ(Pref("RunItemSkin0"), 1);

  Tap(p->WearBtn);
  EXPECT_FALSE(Shown(p->RoleForm.Get()));
  EXPECT_TRUE(Shown(p->WearForm.Get()));
  Frames(1);  // the wear items start once their tab shows
  for (auto& w : p->wearItems) EXPECT_EQ(Shows(w.Get()), "PB");
  EXPECT_EQ(p->wearItems[1]->priceText->text, std::to_string(p->wearItems[1]->price));

  Tap(p->wearItems[2]->buyBtn);
  EXPECT_EQ(Pref("RunItemWear2"), 1);
  EXPECT_EQ(Shows(p->wearItems[2].Get()), "U");
  Tap(p->wearItems[2]->UseBtn);
  EXPECT_EQ(Pref("RunItemWear2"), 2);
  EXPECT_EQ(Pref("CurrentWearNum"), 2);
  auto* equip = p->Object().GetComponentInChildren<WearEquip>(true);
  ASSERT_NE(equip, nullptr);
  for (size_t i = 0; i < equip->wears.size(); ++i) EXPECT_EQ(equip->wears[i]->ActiveSelf(), i == 2) << i;
  Tap(p->RoleBtn);
  EXPECT_TRUE(Shown(p->RoleForm.Get()));
}

TEST_F(Shop, WearEquipShowsOnlyWearZeroToThree) {
  auto* obj = core::SceneObject::Create("Equip", nullptr, false);
  auto* equip = obj->AddComponent<WearEquip>();
  for (int i = 0; i < 5; ++i) equip->wears.emplace_back(core::SceneObject::Create("W" + std::to_string(i), obj));
  for (int current : {-1, 0, 3, 4, 99}) {
    core::Preferences::SetInt("CurrentWearNum", current);
    equip->Refresh();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(equip->wears[static_cast<size_t>(i)]->ActiveSelf(), i == current && i <= 3)
        << current << " " << i;
  }
}

TEST_F(Shop, VideoUnlockWithItsNotices) {
  UnlockSkinShopPanel* p = Open<UnlockSkinShopPanel>();
  auto& items = p->skinItems;
  EXPECT_EQ(Pref("QuelboItemSkin0"), 2);
  EXPECT_EQ(Pref("CurrentQuelboSkinNum"), 0);
  EXPECT_TRUE(Shown(items[1]->unlockBtn));
  EXPECT_FALSE(Shown(items[1]->unlockedBtn));

  Tap(items[3]->unlockBtn);  // bound to UnLock(3) in the template
  EXPECT_EQ(p->tempId, 3);
  UnlockPanel* confirm = ui().GetPanel<UnlockPanel>();
  ASSERT_NE(confirm, nullptr);
  Frames(1);
  Sent();
  Tap(confirm->unLockBtn);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TestADShowVideo|unlockSkin"});
  Host("callFail", "closed");
  EXPECT_EQ(Notices(Sent()), std::vector<std::string>{"Failed to claim skin!"});
  EXPECT_EQ(Pref("QuelboItemSkin3", 0), 0);
  Real(0.7);
  EXPECT_EQ(ui().GetPanel<UnlockPanel>(), confirm);  // stays open

  services::LanguageManager::mLanguage = services::Language::Chinese;
  Tap(confirm->unLockBtn);
  Host("callMsg", "unlockSkin");
  Host("callMsg", "unlockSkin");
  EXPECT_EQ(Pref("QuelboItemSkin3"), 1);
  EXPECT_EQ(Notices(Sent()), std::vector<std::string>{"恭喜成功获得新皮肤!"});
  EXPECT_FALSE(Shown(items[3]->unlockBtn));
  EXPECT_TRUE(Shown(items[3]->unlockedBtn));
  Real(0.7);
  EXPECT_FALSE(ui().GetPanel<UnlockPanel>());

  // Using it: the one in use keeps the buttons it showed.
  Tap(items[3]->unlockedBtn);
  EXPECT_EQ(Pref("QuelboItemSkin3"), 2);
  EXPECT_EQ(Pref("QuelboItemSkin0"), 1);
  EXPECT_EQ(Pref("CurrentQuelboSkinNum"), 3);
  EXPECT_TRUE(Shown(items[3]->unlockedBtn));
  EXPECT_TRUE(Shown(items[3]->usedObj.Get()));
  EXPECT_TRUE(Shown(items[0]->unlockedBtn));
}

TEST_F(Shop, ChoosingTwiceAsksForOneVideoPerTap) {
  UnlockSkinShopPanel* p = Open<UnlockSkinShopPanel>();
  p->UnLock(1);
  p->UnLock(2);  // the confirmation is live already; one listener
  UnlockPanel* confirm = ui().GetPanel<UnlockPanel>();
  Frames(1);
  Sent();
  Tap(confirm->unLockBtn);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TestADShowVideo|unlockSkin"});
  // The answer comes after the shop closed: skin 2 is still unlocked.
  Close<UnlockSkinShopPanel>();
  Host("callMsg", "unlockSkin");
  EXPECT_EQ(Pref("QuelboItemSkin2"), 1);
  EXPECT_EQ(Pref("QuelboItemSkin1", 0), 0);
}

}  // namespace
