#pragma once
// The lucky bag: one of four gifts shakes on screen; the player taps quickly
// to fill a bar that drains by itself. A full bar asks for a rewarded video,
// and a watched video gives a random prize. Game time stands still while
// the panel is open; everything here runs on real time.
#include <functional>
#include <string>
#include <vector>

#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/time/Routine.h"
#include "core/ui/Button.h"
#include "core/ui/Slider.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"
#include "shell/Prizes.h"

namespace shell {

class FDPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<FDPanel>& t);
  std::vector<core::Ref<core::SceneObject>> FdTypeObj;  // the four gifts, by type
  core::Ref<core::Button> closeBtn;
  core::Ref<core::Button> openBtn;  // the tap button
  core::Ref<core::Text> fdBtnText;
  core::Ref<core::Text> fdContext;
  core::Ref<core::Slider> fdSlider;
  float btnNum = 0;  // progress in taps
  int btnMax = 5;    // taps needed; drawn from 3 to 7 when the panel starts
  int closeBtnTime = 5;
  int fdIndex = 0;

  static constexpr const char* kVideoTag = "Random props";
  static constexpr const char* kEventTag = "FD";

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  core::Routine ShowItem(int index);
  core::Routine showBtns();
  core::Routine ReduceProgress();
  void onBtn();
  void onDele();
  // Draws and credits a prize; needs no live panel (the answer may come
  // after it closed).
  static void GetReward();

  // The prize of a draw 0 to 5, shared with the rain.
  static Prize PrizeOf(int draw);
  static Prize DrawPrize();

  // Shared by both lucky-bag panels.
  static core::Routine GiftAnimation(core::Ref<core::SceneObject> gift);
  static core::Routine CloseButtonDelay(core::Ref<core::Button> closeBtn, int seconds, float growTime);
  static void EndEvent(const char* tag);

  static constexpr float kRockAngle = 20.0f, kRockTime = 0.3f, kPopTime = 0.3f, kPopDelay = 0.1f;
  static constexpr float kDrainStep = 0.1f;  // taps lost every 0.1 s

 private:
  void SetBar(float v);
  bool requested_ = false;
};

}  // namespace shell
