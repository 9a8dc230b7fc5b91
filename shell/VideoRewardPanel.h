#pragma once
// A dialog that gives a reward for a watched rewarded video: `freeBtn` asks
// the host for the video, `noBtn` closes. The reward is credited only when
// the host's answer says the video was watched.
#include <functional>
#include <string>
#include <string_view>

#include "core/ui/Button.h"
#include "shell/BasePanel.h"

namespace shell {

class VideoRewardPanel : public BasePanel {
 public:
  core::Ref<core::Button> noBtn;
  core::Ref<core::Button> freeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

 protected:
  struct Reward {
    std::string_view videoTag;    // the host's reward tag
    std::string_view panelKey;    // the panel type, for UIManager
    std::function<void()> credit;
    bool coins;                   // which counter views to refresh
    std::string_view successCh, successEn, failCh, failEn;
  };
  // Sends the video request; the answer credits or tells the failure.
  static void AskVideo(const Reward& reward);
  virtual void Video() = 0;
};

}  // namespace shell
