#pragma once
// The shell's home screen: coins, stamina with its refill timer, and one
// button per feature. It does the first-run set-up of the economy and drives
// the stamina refill while it is live.
#include <chrono>
#include <functional>

#include "core/scene/Ref.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"
#include "shell/CounterView.h"

namespace shell {

class MainPanel : public BasePanel, public CounterView {
 public:
  static void Describe(core::TypeBuilder<MainPanel>& t);
  core::Ref<core::Text> coins;
  core::Ref<core::Text> brawns;
  core::Ref<core::Text> brawnsTime;
  core::Ref<core::Button> playBtn;
  core::Ref<core::Button> privacyBtn;
  core::Ref<core::Button> moveBtn;
  core::Ref<core::Button> settingBtn;
  core::Ref<core::Button> exitBtn;
  core::Ref<core::Button> logoutBtn;
  core::Ref<core::Button> coinsBtn;
  core::Ref<core::Button> brawnBtn;
  core::Ref<core::Button> signBtn;
  core::Ref<core::Button> shopBtn;
  core::Ref<core::Button> turnBtn;
  core::Ref<core::Button> girdBtn;
  core::Ref<core::Button> debugBtn;
  bool exitPanel = false;
  std::chrono::duration<double> timeSpan{0};

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  void Update() override;

  void ChangeCoins() override;
  void ChangeBrawn() override;
  void GetBrawn();

  // The refill timer text: minutes and seconds of the span, no leading zeros ("4:7").
  static std::string TimerText(double seconds);

  static constexpr std::string_view kFirstRunKey = "FirstZoripValue";

 private:
  void FirstRun();
  void Play();
  void Show(std::string_view panel);
};

}  // namespace shell
