#include "shell/VideoRewardPanel.h"

#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/CounterView.h"
#include "shell/UIManager.h"

namespace shell {

void VideoRewardPanel::Init() {
  std::string key(TypeName());
  OnClick(noBtn, [key] {
    UIManager::Instance().HidePanel(key);
    Click();
  });
  OnClick(freeBtn, [this] {
    Video();
    Click();
  });
}

void VideoRewardPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdCom();
}

void VideoRewardPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdHome();
}

void VideoRewardPanel::AskVideo(const Reward& r) {
  // A second request before the answer replaces the first callback, so one
  // answer credits once. The callback needs nothing of the panel: it may be
  // gone by the time the host answers.
  host::ClientIdeSystem::Control(
      "ADShowVideo", r.videoTag, true, host::ClientIdeSystem::VideoCallback([r](bool watched) {
        if (!watched) {
          host::AdShow::AdAlert(r.failCh, r.failEn);
          return;
        }
        r.credit();
        if (r.coins) {
          CounterView::RefreshCoins("MainPanel");
          CounterView::RefreshCoins("ShopPanel");
        } else {
          CounterView::RefreshBrawn("MainPanel");
          CounterView::RefreshBrawn("ShopPanel");
        }
        UIManager::Instance().HidePanel(r.panelKey);
        host::AdShow::AdAlert(r.successCh, r.successEn);
      }));
}

}  // namespace shell
