/*
 * Runs the items of the shops and the objects that show what is in use. A click on a buyable item
 * finds its shop and passes on the item's id; ShopStore holds the rules for buying and using and
 * writes the states, and UpdateState turns a state into visible buttons. WearEquip and SkinEquip
 * read just the stored current number, so they need no link to a shop. SkinEquip compares it every
 * frame, while WearEquip changes only when Refresh is called.
 */
#include "shell/SkinItem.h"

#include "core/data/Registry.h"
#include "core/store/Preferences.h"
#include "core/util/Log.h"
#include "services/MusicManager.h"
#include "shell/BrawnManager.h"
#include "shell/CounterView.h"
#include "shell/GetCoinsPanel.h"
#include "shell/ShopPanel.h"
#include "shell/SkinShopPanel.h"
#include "shell/UIManager.h"

namespace shell {

// Registers the SkinItem members for either class, so WearItem, which inherits them, offers the
// same fields.
template <class T>
static void DescribeShopItem(core::TypeBuilder<T>& t) {
  t.Field("id", &SkinItem::id);
  t.Field("price", &SkinItem::price);
  t.Field("state", &SkinItem::state);
  t.Field("priceObj", &SkinItem::priceObj);
  t.Field("priceText", &SkinItem::priceText);
  t.Field("buyBtn", &SkinItem::buyBtn);
  t.Field("UseBtn", &SkinItem::UseBtn);
  t.Field("UsedBtn", &SkinItem::UsedBtn);
}

void SkinItem::Describe(core::TypeBuilder<SkinItem>& t) { DescribeShopItem(t); }
void WearItem::Describe(core::TypeBuilder<WearItem>& t) { DescribeShopItem(t); }

void UnlockSkinItem::Describe(core::TypeBuilder<UnlockSkinItem>& t) {
  t.Field("id", &UnlockSkinItem::id);
  t.Field("state", &UnlockSkinItem::state);
  t.Field("unlockBtn", &UnlockSkinItem::unlockBtn);
  t.Field("unlockedBtn", &UnlockSkinItem::unlockedBtn);
  t.Field("usedObj", &UnlockSkinItem::usedObj);
}

void WearEquip::Describe(core::TypeBuilder<WearEquip>& t) { t.Field("wears", &WearEquip::wears); }

void SkinEquip::Describe(core::TypeBuilder<SkinEquip>& t) {
  t.Field("skins", &SkinEquip::skins);
  t.Field("currentKey", &SkinEquip::currentKey);
}

namespace {

// Accepts null, so an item with an unset reference simply skips that part.
void SetShown(core::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
core::SceneObject* ObjectOf(const core::Ref<core::Button>& b) { return b ? &b->Object() : nullptr; }

// The shop an item sits in, else the live one of the kind its buttons serve.
SkinShop* SkinShopOf(const core::SceneObject& item) {
  // SkinShop is not a Component, so each component from the item upwards is cast to it; the
  // nearest shop wins.
  for (const core::SceneObject* o = &item; o; o = o->Parent())
    for (core::Component* c : o->GetComponents<core::Component>())
      if (auto* shop = dynamic_cast<SkinShop*>(c)) return shop;
  return UIManager::Instance().GetPanel<SkinShopPanel>();
}

ShopPanel* WearShopOf(const core::SceneObject& item) {
  if (auto* p = item.GetComponentInParent<ShopPanel>()) return p;
  return UIManager::Instance().GetPanel<ShopPanel>();
}

}  // namespace

// ---- items -----------------------------------------------------------------

void SkinItem::Start() {
  if (core::Text* t = priceText.Get()) t->SetText(PriceLabel());
  if (core::Button* b = buyBtn.Get())
    b->onClick.Subscribe(*this, [this] {
      if (SkinShop* shop = SkinShopOf(Object())) shop->Buy(id);
    });
  if (core::Button* b = UseBtn.Get())
    b->onClick.Subscribe(*this, [this] {
      if (SkinShop* shop = SkinShopOf(Object())) shop->Use(id);
    });
}

// Does not call SkinItem::Start, which would also send each click to a skin shop.
void WearItem::Start() {
  if (core::Text* t = priceText.Get()) t->SetText(PriceLabel());
  if (core::Button* b = buyBtn.Get())
    b->onClick.Subscribe(*this, [this] {
      if (ShopPanel* shop = WearShopOf(Object())) shop->BuyWear(id);
    });
  if (core::Button* b = UseBtn.Get())
    b->onClick.Subscribe(*this, [this] {
      if (ShopPanel* shop = WearShopOf(Object())) shop->UseWear(id);
    });
}

void SkinItem::UpdateState(int value) {
  state = value;
  // An unknown state is remembered but leaves the buttons as they were.
  if (value < 0 || value > 2) return;
  SetShown(priceObj.Get(), value == 0);
  SetShown(ObjectOf(buyBtn), value == 0);
  SetShown(ObjectOf(UseBtn), value == 1);
  SetShown(ObjectOf(UsedBtn), value == 2);
}

void UnlockSkinItem::Start() {
  // Plays the click sound only; the item's look changes when UpdateState is called.
  if (core::Button* b = unlockBtn.Get()) b->onClick.Subscribe(*this, [] { services::MusicManager::PlayClick(); });
}

void UnlockSkinItem::UpdateState(int value) {
  state = value;
  if (value == 0) {
    SetShown(ObjectOf(unlockBtn), true);
    SetShown(ObjectOf(unlockedBtn), false);
  } else if (value == 1) {
    SetShown(ObjectOf(unlockBtn), false);
    SetShown(ObjectOf(unlockedBtn), true);
  }
  SetShown(usedObj.Get(), value == 2);
}

void WearEquip::Refresh() {
  for (auto& w : wears) SetShown(w.Get(), false);
  // With nothing stored, -1 keeps all wears hidden; a stored 4 does the same even if the list has
  // five.
  int current = core::Preferences::GetInt(kCurrentKey, -1);
  if (current >= 0 && current <= 3 && static_cast<size_t>(current) < wears.size())
    SetShown(wears[static_cast<size_t>(current)].Get(), true);
}

// Refresh keeps the number it read in shown_, so the objects are switched once per change and not
// every frame.
void SkinEquip::Update() {
  // One stored number read a frame: the mirror follows the shop's Use.
  if (core::Preferences::GetInt(currentKey, 0) != shown_) Refresh();
}

void SkinEquip::Refresh() {
  shown_ = core::Preferences::GetInt(currentKey, 0);
  // A stored number past the end of the list hides every skin.
  for (size_t i = 0; i < skins.size(); ++i) SetShown(skins[i].Get(), static_cast<int>(i) == shown_);
}

// ---- stored states ---------------------------------------------------------

int ShopStore::State(int id) const { return core::Preferences::GetInt(Key(id), 0); }

void ShopStore::OwnFirst() const {
  // Leaves a later choice alone: with item 3 in use and item 0 merely owned, State(0) is 1 and
  // nothing is written.
  if (State(0) != 0) return;
  core::Preferences::SetInt(Key(0), 2);
  core::Preferences::SetInt(currentKey, 0);
  core::Preferences::Save();
}

bool ShopStore::Buy(int id, int price) const {
  if (State(id) != 0) {
    core::Log::Info("shop: " + Key(id) + " is already owned");
    return false;
  }
  BrawnManager& bm = BrawnManager::Instance();
  // A balance equal to the price is enough: 100 coins buy an item priced 100.
  if (bm.Coins() < price) {
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
    return false;
  }
  bm.DelCoins(price);
  // Stored as 1, not 2: buying an item does not put it in use.
  core::Preferences::SetInt(Key(id), 1);
  core::Preferences::Save();
  CounterView::RefreshCoins("MainPanel");
  return true;
}

bool ShopStore::Use(int id, const std::vector<int>& ids) const {
  if (State(id) == 0) {
    core::Log::Info("shop: " + Key(id) + " is not owned, so it cannot be used");
    return false;
  }
  // The old mark goes first because `ids` may hold `id` itself, which would otherwise drop back to
  // 1. With item 0 at 2 and item 1 at 1, Use(1) leaves item 0 at 1, item 1 at 2 and currentKey at
  // 1.
  for (int other : ids)
    if (State(other) == 2) core::Preferences::SetInt(Key(other), 1);
  core::Preferences::SetInt(Key(id), 2);
  core::Preferences::SetInt(currentKey, id);
  core::Preferences::Save();
  return true;
}

}  // namespace shell
