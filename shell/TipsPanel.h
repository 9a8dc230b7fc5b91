#pragma once
// A won prize: the coin or stamina picture, the count and a collect button.
#include <functional>
#include <memory>
#include <vector>

#include "core/render/Sprite.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"

namespace shell {

class TipsPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<TipsPanel>& t);
  core::Ref<core::Image> image;
  core::Ref<core::Text> countText;
  core::Ref<core::Button> getBtn;
  std::vector<std::shared_ptr<core::Sprite>> sprites;  // 0 coins, 1 stamina
  std::function<void()> GetAction;

  void Init() override;
  void ShowPanel() override;

  // type 1 coins, 2 stamina (any other shows coins).
  void UpdateContext(int type, int count, std::function<void()> cellBack);
  void GetImg(int type);
  // A prize is on show and not yet taken.
  bool HasPrize() const { return hasPrize_; }

  static constexpr int kCoins = 1, kStamina = 2;

 private:
  bool hasPrize_ = false;
};

}  // namespace shell
