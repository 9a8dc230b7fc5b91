#pragma once
// Offers 500 coins for a watched video.
#include "shell/VideoRewardPanel.h"

namespace shell {

class GetCoinsPanel : public VideoRewardPanel {
 public:
  static void Describe(core::TypeBuilder<GetCoinsPanel>& t);
  void GetCoins();

  static constexpr int kCoins = 500;

 protected:
  void Video() override { GetCoins(); }
};

}  // namespace shell
