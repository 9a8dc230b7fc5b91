/*
 * Runs a prize wheel whose result is drawn before the wheel moves. PlayDraw picks the segment,
 * marks it pending and starts the tween; when the tween ends, or is cut short by a new spin, a
 * close or destruction, Settle credits the prize and clears the mark. A coin spin calls PlayDraw
 * directly, while a watched video runs PlayFiveDraw, which waits on Drawflag between spins until
 * the shown prize is taken. spinsLeft_ counts the video spins not yet started, so they can be paid
 * without turning.
 */
#include "shell/TurnPanel.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/scene/Transform.h"
#include "core/util/Log.h"
#include "core/util/Random.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/BrawnManager.h"
#include "shell/CounterView.h"
#include "shell/GetCoinsPanel.h"
#include "shell/UIManager.h"

namespace shell {

void TurnPanel::Describe(core::TypeBuilder<TurnPanel>& t) {
  DescribeBasePanel(t);
  t.Field("turnTable", &TurnPanel::turnTable);
  t.Field("adDrawBtn", &TurnPanel::adDrawBtn);
  t.Field("coinDrawBtn", &TurnPanel::coinDrawBtn);
  t.Field("closeBtn", &TurnPanel::closeBtn);
  t.Field("price", &TurnPanel::price);
  t.Field("drawPrice", &TurnPanel::drawPrice);
  t.Field("spinTime", &TurnPanel::spinTime);
}

Prize TurnPanel::PrizeOf(int segment) {
  switch (segment) {
    case 1: return Prize::Coins(100);
    case 2: return Prize::Stamina(1);
    case 3: return Prize::Coins(200);
    case 4: return Prize::Stamina(2);
    case 5: return Prize::Coins(300);
    case 6: return Prize::Stamina(3);
    case 7: return Prize::Coins(400);
    default: return {};
  }
}

// The start angle is added because the turn is relative to it and must cancel it out. With start
// 90, 4 turns and segment 3 the total is 1440 + 360 - 90 + 90 = 1800, and 90 - 1800 = -1710, the
// same position as 90.
float TurnPanel::TotalAngle(float start, int turns, int segment) {
  return 360.0f * static_cast<float>(turns) + 360.0f - 45.0f * static_cast<float>(segment - 1) + start;
}

void TurnPanel::Init() {
  if (core::Text* t = price.Get()) t->SetText("X" + std::to_string(drawPrice));
  OnClick(adDrawBtn, [this] {
    AdPlayTurn();
    Click();
  });
  OnClick(coinDrawBtn, [this] {
    PlayTurn();
    Click();
  });
  OnClick(closeBtn, [] {
    UIManager::Instance().HidePanel<TurnPanel>();
    Click();
  });
}

void TurnPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdInGame();
}

void TurnPanel::HidePanel(std::function<void()> cellBack) {
  // Closing ends the spins; the prize already drawn is still the player's,
  // and so are the video's spins not yet turned.
  StopRoutine(fiveDraw_);
  if (sequence.IsActive()) sequence.Kill(false);
  // Closed during the first of three video spins, Settle credits that one and PayUnturnedSpins
  // draws the other two.
  Settle(Settling::kShow);
  PayUnturnedSpins();
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdHome();
}

// After HidePanel nothing is pending any more, so Settle credits only when the panel is destroyed
// mid-spin.
void TurnPanel::OnDestroy() {
  if (sequence.IsActive()) sequence.Kill(false);
  Settle(Settling::kSilent);
}

void TurnPanel::SetButtons(bool on) {
  for (auto* b : {adDrawBtn.Get(), coinDrawBtn.Get(), closeBtn.Get()})
    if (b) b->interactable = on;
}

void TurnPanel::PlayTurn() {
  BrawnManager& bm = BrawnManager::Instance();
  if (bm.Coins() < drawPrice) {
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
    return;
  }
  bm.DelCoins(drawPrice);
  CounterView::RefreshCoins("MainPanel");
  PlayDraw();
}

void TurnPanel::AdPlayTurn() {
  core::Ref<TurnPanel> self(this);
  auto answered = std::make_shared<bool>(false);
  host::ClientIdeSystem::Control(
      "ADShowVideo", kVideoTag, true, host::ClientIdeSystem::VideoCallback([self, answered](bool watched) {
        if (!watched) {
          host::AdShow::AdAlert("抽奖失败!", "Lottery failed!");
          return;
        }
        if (std::exchange(*answered, true)) return;  // one video, one set of spins
        if (TurnPanel* p = self.Get(); p && p->Object().ActiveInHierarchy()) {
          p->StopRoutine(p->fiveDraw_);
          // PlayFiveDraw sets spinsLeft_ back to 3, so spins left from an earlier video are paid
          // first or they would be lost.
          p->PayUnturnedSpins();
          p->fiveDraw_ = p->StartRoutine(p->PlayFiveDraw());
          return;
        }
        // The wheel closed before the answer: the spins are drawn and paid
        // here, and each prize is shown in turn over whatever is on screen.
        PaySpins(kSpinsPerVideo);
      }));
}

void TurnPanel::PaySpins(int spins) {
  for (int i = 0; i < spins; ++i) {
    Prize prize = PrizeOf(core::Random::Range(1, 8));
    CreditPrize(prize);
    ShowPrize(prize, RefreshMainCounters);
  }
}

// The counter is zeroed before paying, so a second call pays nothing.
void TurnPanel::PayUnturnedSpins() { PaySpins(std::exchange(spinsLeft_, 0)); }

core::Routine TurnPanel::PlayFiveDraw() {
  spinsLeft_ = kSpinsPerVideo;
  while (spinsLeft_ > 0) {
    Drawflag = false;
    PlayDraw();
    // From here the running spin is covered by pending_ alone; leaving it in the count would pay
    // it twice on closing.
    --spinsLeft_;
    co_await core::WaitUntil{[this] { return Drawflag; }};
  }
  core::Log::Debug("结束抽奖");
}

void TurnPanel::PlayDraw() {
  SetButtons(Drawflag);
  if (sequence.IsActive()) {
    // A new spin stops the old one where it is; its prize was paid for,
    // and is shown while the new spin turns.
    sequence.Kill(false);
    Settle(Settling::kShow);
  }
  sequence = core::Sequence();
  core::SceneObject* wheel = turnTable.Get();
  if (!wheel) {
    core::Log::Error("TurnPanel: no wheel to turn");
    return;
  }
  int turns = core::Random::Range(4, 6);
  // The upper bound is exclusive: this gives 1 to 7, so the segment without a prize is not drawn.
  dwId = core::Random::Range(1, 8);
  pending_ = true;
  core::Transform& t = wheel->GetTransform();
  // The angle as the wheel shows it, 0 to 360; the turn is relative to it.
  float start = std::fmod(t.LocalRotation(), 360.0f);
  if (start < 0) start += 360.0f;
  t.SetLocalRotation(start);
  float total = TotalAngle(start, turns, dwId);
  sequence = core::Tweens::NewSequence();
  sequence.Append(core::Tweens::LocalRotate(t, -total, spinTime).SetRelative().SetEase(core::Ease::OutQuad))
      .SetEase(core::Ease::InOutCubic)
      .SetTarget(wheel)
      .OnUpdate([this] { OnTurnUpdate(); })
      .OnComplete([this] { OnTurnFinished(); });
}

void TurnPanel::OnTurnUpdate() { Drawflag = false; }

void TurnPanel::OnTurnFinished() {
  if (!pending_) return;
  core::Log::Debug("奖牌ID:" + std::to_string(dwId));
  Settle(Settling::kWait);
}

void TurnPanel::Settle(Settling how) {
  if (!std::exchange(pending_, false)) return;
  Prize prize = PrizeOf(dwId);
  // Credited before it is shown, so the player keeps the prize even if the tips panel is never
  // answered.
  CreditPrize(prize);
  if (how == Settling::kSilent) return;
  if (how == Settling::kShow) {
    ShowPrize(prize, RefreshMainCounters);
    return;
  }
  // The prize may be collected after this panel is gone; then only the counters are refreshed.
  core::Ref<TurnPanel> self(this);
  ShowPrize(prize, [self] {
    if (TurnPanel* p = self.Get()) {
      p->Drawflag = true;
      p->SetButtons(true);
    }
    RefreshMainCounters();
  });
}

}  // namespace shell
