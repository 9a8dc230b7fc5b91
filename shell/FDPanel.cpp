/*
 * Runs a tapping game that ends in a video request and a random prize. ShowPanel picks a gift and
 * freezes game time; taps on openBtn fill a bar that ReduceProgress keeps draining, and the tap
 * that fills it requests the video and hides the panel. A watched video leads to GetReward, which
 * draws, credits and shows the prize. Because game time stands still, the waits and tweens here
 * run on real time.
 */
#include "shell/FDPanel.h"

#include <memory>

#include "core/anim/Tween.h"
#include "core/scene/Transform.h"
#include "core/time/Time.h"
#include "core/util/Log.h"
#include "core/util/Random.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/UIManager.h"

namespace shell {

void FDPanel::Describe(core::TypeBuilder<FDPanel>& t) {
  DescribeBasePanel(t);
  t.Field("FdTypeObj", &FDPanel::FdTypeObj);
  t.Field("closeBtn", &FDPanel::closeBtn);
  t.Field("openBtn", &FDPanel::openBtn);
  t.Field("fdBtnText", &FDPanel::fdBtnText);
  t.Field("fdContext", &FDPanel::fdContext);
  t.Field("fdSlider", &FDPanel::fdSlider);
  t.Field("closeBtnTime", &FDPanel::closeBtnTime);
}

namespace {

struct GiftTexts {
  const char *contextCh, *contextEn, *buttonCh, *buttonEn;
};
// ShowPanel uses one random index for these rows and for FdTypeObj, so their order must match, and
// the range drawn there must fit the number of rows.
constexpr GiftTexts kGifts[] = {
    {"连续点击助力打开福袋!", "Quick click to help open the lucky bag!", "打开福袋", "OPEN"},
    {"连续点击助力打开礼盒!", "Quickly click to help open the treasure chest!", "打开礼盒", "OPEN"},
    {"连续点击给气球充气领取道具!", "Quickly inflate the balloon to get items!", "充 气", "OPEN"},
    {"连续点击摇一摇抽取神秘道具!", "Quickly click to get items!", "摇一摇", "OPEN"},
};

}  // namespace

// Even draws pay coins and odd ones stamina: 4 gives 300 coins, 5 gives 3 points. A number outside
// 0 to 5 gives a default Prize.
Prize FDPanel::PrizeOf(int draw) {
  switch (draw) {
    case 0: return Prize::Coins(100);
    case 1: return Prize::Stamina(1);
    case 2: return Prize::Coins(200);
    case 3: return Prize::Stamina(2);
    case 4: return Prize::Coins(300);
    case 5: return Prize::Stamina(3);
    default: return {};
  }
}

Prize FDPanel::DrawPrize() { return PrizeOf(core::Random::Range(0, 6)); }

core::Routine FDPanel::GiftAnimation(core::Ref<core::SceneObject> gift) {
  core::SceneObject* g = gift.Get();
  if (!g) co_return;
  g->SetActive(true);
  core::SceneObject* child = g->Child(0);
  if (!child) co_return;
  child->GetTransform().SetLocalScale({0, 0, 0});
  // Held through a Ref across the wait: the gift may be destroyed meanwhile, and a raw pointer
  // would dangle.
  core::Ref<core::SceneObject> c(child);
  co_await core::WaitRealSeconds{kPopDelay};
  if (!c) co_return;
  core::Transform& t = c->GetTransform();
  // Pops up, then rocks between its rest angle and 20 degrees for as long as it lives.
  core::Tweens::NewSequence()
      .Append(core::Tweens::Scale(t, 1.0f, kPopTime).SetEase(core::Ease::InOutBack))
      .Append(core::Tweens::LocalRotate(t, kRockAngle, kRockTime).SetEase(core::Ease::Linear).SetLoops(-1, core::LoopType::Yoyo))
      .SetRealTime()
      .SetTarget(c.Get());
}

// The button is active from the start but at scale 0, and grows only after the wait. The Ref is
// passed by value because the coroutine outlives the call.
core::Routine FDPanel::CloseButtonDelay(core::Ref<core::Button> closeBtn, int seconds, float growTime) {
  core::Button* b = closeBtn.Get();
  if (!b) co_return;
  b->Object().SetActive(true);
  b->GetTransform().SetLocalScale({0, 0, 0});
  co_await core::WaitRealSeconds{static_cast<double>(seconds)};
  if (core::Button* again = closeBtn.Get())
    core::Tweens::Scale(again->GetTransform(), 1.0f, growTime).SetEase(core::Ease::OutBounce).SetRealTime();
}

void FDPanel::EndEvent(const char* tag) {
  for (core::SceneObject* o : core::SceneObject::FindAllWithTag(tag)) core::SceneObject::Destroy(o);
  core::Time::SetTimeScale(1);
}

void FDPanel::Init() {
  // Set before the routines start: ReduceProgress compares with btnMax and divides by it.
  btnMax = core::Random::Range(3, 8);
  StartRoutine(showBtns());
  StartRoutine(ReduceProgress());
  OnClick(closeBtn, [] {
    UIManager::Instance().HidePanel<FDPanel>();
    Click();
  });
  OnClick(openBtn, [this] {
    onBtn();
    Click();
  });
}

void FDPanel::ShowPanel() {
  BasePanel::ShowPanel();
  for (auto& g : FdTypeObj)
    if (core::SceneObject* o = g.Get()) o->SetActive(false);
  fdIndex = core::Random::Range(0, 4);
  // With fewer gift objects than text rows, the texts still appear, just without a picture.
  if (static_cast<size_t>(fdIndex) < FdTypeObj.size()) StartRoutine(ShowItem(fdIndex));
  const GiftTexts& g = kGifts[fdIndex];
  if (core::Text* t = fdContext.Get()) t->SetText(host::AdShow::AdFanYi(g.contextCh, g.contextEn));
  if (core::Text* t = fdBtnText.Get()) t->SetText(host::AdShow::AdFanYi(g.buttonCh, g.buttonEn));
  core::Time::SetTimeScale(0);
}

void FDPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  // Game time resumes as the hide begins, not when its fade ends.
  EndEvent(kEventTag);
}

core::Routine FDPanel::ShowItem(int index) { return GiftAnimation(FdTypeObj[static_cast<size_t>(index)]); }

core::Routine FDPanel::showBtns() { return CloseButtonDelay(closeBtn, closeBtnTime, fadeTime); }

core::Routine FDPanel::ReduceProgress() {
  while (btnNum < static_cast<float>(btnMax)) {
    co_await core::WaitRealSeconds{0.1};
    // Ten steps a second; a dip below 0 is pulled back to 0, so idle time leaves no debt for later
    // taps to work off.
    btnNum -= kDrainStep;
    SetBar(btnNum / static_cast<float>(btnMax));
    if (btnNum < 0) {
      btnNum = 0;
      SetBar(0);
    }
  }
}

void FDPanel::SetBar(float v) {
  if (core::Slider* s = fdSlider.Get()) s->SetValue(v);
}

void FDPanel::onBtn() {
  if (requested_) return;  // the bag is open; taps while it closes count for nothing
  // With btnMax 5, a tap at 3.6 gives 4.6 and a bar at 0.92; a tap at 4.1 gives 5.1 and opens the
  // gift.
  btnNum += 1;
  SetBar(btnNum / static_cast<float>(btnMax));
  if (btnNum < static_cast<float>(btnMax)) return;
  SetBar(1);
  btnNum = 0;
  requested_ = true;
  if (core::Button* b = openBtn.Get()) b->interactable = false;
  core::Log::Debug("请求视频，需要制定类型 JOperate.LBR或JOperate.RP");
  // Shared by all copies of the callback, so a second positive answer pays nothing. An unwatched
  // answer returns before the flag is set. The panel is not captured, since it may be gone when
  // the answer comes.
  auto answered = std::make_shared<bool>(false);
  host::ClientIdeSystem::Control("ADShowVideo", kVideoTag, host::ClientIdeSystem::VideoCallback([answered](bool watched) {
                                   if (!watched || std::exchange(*answered, true)) return;
                                   core::Log::Debug("获得道具");
                                   GetReward();
                                 }));
  onDele();
}

void FDPanel::onDele() { UIManager::Instance().HidePanel<FDPanel>(); }

void FDPanel::GetReward() {
  Prize prize = DrawPrize();
  // Credited before the notice is shown, so the counters refreshed by ShowPrize's callback read
  // the new balance.
  CreditPrize(prize);
  core::Time::SetTimeScale(1);
  // Needed if the answer arrives inside the Control call, when onDele has not run yet.
  UIManager::Instance().HidePanel<FDPanel>();
  ShowPrize(prize, [] { RefreshMainCounters(); });
}

}  // namespace shell
