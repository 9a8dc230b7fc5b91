#pragma once
// Offers 2 stamina points for a watched video (also above the ceiling).
#include "shell/VideoRewardPanel.h"

namespace shell {

class BrawnPanel : public VideoRewardPanel {
 public:
  static void Describe(core::TypeBuilder<BrawnPanel>& t);
  void GetBrawn();

  static constexpr int kBrawns = 2;

 protected:
  void Video() override { GetBrawn(); }
};

}  // namespace shell
