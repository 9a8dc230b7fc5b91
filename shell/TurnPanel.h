#pragma once
// The prize wheel: eight 45-degree segments, seven of them with a prize. A
// spin costs coins, or a video gives three spins in a row; the wheel turns
// four or five times plus one turn, eases out and stops with the chosen
// segment under the pointer, and the prize goes to the tips panel.
#include <functional>

#include "core/anim/Tween.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/time/Routine.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"
#include "shell/Prizes.h"

namespace shell {

class TurnPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<TurnPanel>& t);
  core::Ref<core::SceneObject> turnTable;
  core::Ref<core::Button> adDrawBtn;
  core::Ref<core::Button> coinDrawBtn;
  core::Ref<core::Button> closeBtn;
  core::Ref<core::Text> price;
  int drawPrice = 500;
  core::Sequence sequence;  // the running spin
  int dwId = 0;             // segment of the current spin, 1 to 7
  bool Drawflag = false;    // the last prize has been taken

  float spinTime = 4.0f;  // seconds of one spin
  static constexpr int kSpinsPerVideo = 3;
  static constexpr const char* kVideoTag = "Draws";

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  void OnDestroy() override;

  void PlayTurn();    // one spin for coins
  void AdPlayTurn();  // a video for three spins
  void PlayDraw();    // one spin
  core::Routine PlayFiveDraw();
  void OnTurnUpdate();
  void OnTurnFinished();

  // The prize of a segment; none outside 1 to 7.
  static Prize PrizeOf(int segment);
  // Degrees the wheel turns (clockwise) so that it ends at 45 * (segment - 1).
  static float TotalAngle(float start, int turns, int segment);
  // True while a spin is turning.
  bool Spinning() const { return sequence.IsActive(); }

 private:
  void SetButtons(bool on);
  // Credits the drawn prize if it has not been yet. kWait: the tips panel
  // shows it and the wheel waits for it to be taken; kShow: shown, nothing
  // waits (a spin cut short, a wheel closed mid-spin); kSilent: the panel
  // is being torn down with the canvas, nobody is there to see it.
  enum class Settling { kWait, kShow, kSilent };
  void Settle(Settling how);
  // Draws, credits and shows the prizes of spins the wheel will not turn.
  static void PaySpins(int spins);
  void PayUnturnedSpins();
  bool pending_ = false;  // dwId is drawn and not yet credited
  int spinsLeft_ = 0;     // video spins not yet started
  core::RoutineHandle fiveDraw_;
};

}  // namespace shell
