#pragma once
// Items of the shops. Every item has one stored state under its shop's key
// prefix + its id: 0 not owned, 1 owned, 2 owned and in use.
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"

namespace shell {

// A shop whose skins are bought with coins.
class SkinShop {
 public:
  virtual ~SkinShop() = default;
  virtual void Buy(int id) = 0;
  virtual void Use(int id) = 0;
};

// A skin bought with coins; its buttons act on the shop it sits in (the
// skin shop when it sits in none).
class SkinItem : public core::Component {
 public:
  static void Describe(core::TypeBuilder<SkinItem>& t);
  int id = 0;
  int price = 0;
  int state = 0;
  core::Ref<core::SceneObject> priceObj;
  core::Ref<core::Text> priceText;
  core::Ref<core::Button> buyBtn;
  core::Ref<core::Button> UseBtn;
  core::Ref<core::Button> UsedBtn;

  void Start() override;
  void UpdateState(int value);

 protected:
  virtual std::string PriceLabel() const { return "X" + std::to_string(price); }
};

// A wear item of the shop's wear tab.
class WearItem : public SkinItem {
 public:
  static void Describe(core::TypeBuilder<WearItem>& t);
  void Start() override;

 protected:
  std::string PriceLabel() const override { return std::to_string(price); }
};

// A skin unlocked by a rewarded video.
class UnlockSkinItem : public core::Component {
 public:
  static void Describe(core::TypeBuilder<UnlockSkinItem>& t);
  int id = 0;
  int state = 0;
  core::Ref<core::Button> unlockBtn;
  core::Ref<core::Button> unlockedBtn;
  core::Ref<core::SceneObject> usedObj;  // optional mark of the skin in use

  void Start() override;
  void UpdateState(int value);
};

// Shows the wear in use (stored under "CurrentWearNum"): only wear 0 to 3.
class WearEquip : public core::Component {
 public:
  static void Describe(core::TypeBuilder<WearEquip>& t);
  std::vector<core::Ref<core::SceneObject>> wears;

  void Start() override { Refresh(); }
  void Refresh();
  static constexpr std::string_view kCurrentKey = "CurrentWearNum";
};

// Shows the skin in use where the player looks (the home screen's mirror):
// of `skins` (one object per skin, by id) only the one stored under
// `currentKey` is shown, skin 0 until one is chosen. It follows a change
// made in the shop at once.
class SkinEquip : public core::Component {
 public:
  static void Describe(core::TypeBuilder<SkinEquip>& t);
  std::vector<core::Ref<core::SceneObject>> skins;
  std::string currentKey = "CurrentZoripSkinNum";

  void Start() override { Refresh(); }
  void Update() override;
  void Refresh();

 private:
  int shown_ = -1;
};

// The stored states of one shop's items.
struct ShopStore {
  std::string prefix;      // item key prefix, "ZoripItemSkin"
  std::string currentKey;  // "CurrentZoripSkinNum"

  std::string Key(int id) const { return prefix + std::to_string(id); }
  int State(int id) const;
  // Item 0 is owned and in use the first time the shop opens.
  void OwnFirst() const;
  // Takes the price and stores the item as owned; false (and the coin panel
  // opens) when the balance is short. An owned item is not bought again.
  bool Buy(int id, int price) const;
  // Puts an owned `id` in use; `ids` are the shop's items, whose in-use
  // mark moves. False for an item not owned.
  bool Use(int id, const std::vector<int>& ids) const;
};

}  // namespace shell
