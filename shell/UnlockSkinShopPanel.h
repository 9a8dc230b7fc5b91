#pragma once
// Skins unlocked by watching a rewarded video instead of paying coins. The
// item buttons choose a skin; the confirmation panel asks for the video.
#include <string>
#include <vector>

#include "core/scene/Event.h"
#include "core/scene/Ref.h"
#include "core/ui/Button.h"
#include "shell/BasePanel.h"
#include "shell/PanelCall.h"
#include "shell/SkinItem.h"

namespace shell {

class UnlockSkinShopPanel : public BasePanel, public PanelCallTarget {
 public:
  static void Describe(core::TypeBuilder<UnlockSkinShopPanel>& t);
  core::Ref<core::Button> CloseBtn;
  std::vector<core::Ref<UnlockSkinItem>> skinItems;
  std::string SaveSkinName = "QuelboItemSkin";
  std::string SaveCurrentSkinName = "CurrentQuelboSkinNum";
  int tempId = 0;  // the skin waiting for its video

  static constexpr const char* kVideoTag = "unlockSkin";

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void RefItem();
  void Use(int id);
  void UnLock(int id);
  void UnLockSkin();

  bool OnPanelCall(std::string_view call, int value) override;
  ShopStore Store() const { return {SaveSkinName, SaveCurrentSkinName}; }

 private:
  core::Subscription unlockClick_;
};

}  // namespace shell
