/*
 * Runs the bag rain from opening view to prize. The open button swaps the opening view for the
 * rain view, where RainAnime runs two routines side by side: one drops bags, the other counts the
 * seconds and closes the panel. They share the time field, so the countdown also stops the
 * dropping. Taps go to FDYPanel, which at the drawn number asks for a video and closes; a static
 * method pays the prize, so no live panel is needed.
 */
#include "shell/FDYPanel.h"

#include <memory>

#include "core/anim/Tween.h"
#include "core/data/DataFile.h"
#include "core/scene/Transform.h"
#include "core/time/Time.h"
#include "core/util/Log.h"
#include "core/util/Random.h"
#include "host/ClientIdeSystem.h"
#include "shell/FDPanel.h"
#include "shell/Prizes.h"
#include "shell/UIManager.h"

namespace shell {

void RainAnime::Describe(core::TypeBuilder<RainAnime>& t) {
  t.Field("italicPostions", &RainAnime::italicPostions);
  t.Field("timeText", &RainAnime::timeText);
  t.Field("minDownSpeed", &RainAnime::minDownSpeed);
  t.Field("maxDownSpeed", &RainAnime::maxDownSpeed);
  t.Field("createSpeed", &RainAnime::createSpeed);
}

void FDYPanel::Describe(core::TypeBuilder<FDYPanel>& t) {
  DescribeBasePanel(t);
  t.Field("rainAnime", &FDYPanel::rainAnime);
  t.Field("fdItem", &FDYPanel::fdItem);
  t.Field("closeBtn", &FDYPanel::closeBtn);
  t.Field("openBtn", &FDYPanel::openBtn);
  t.Field("OpenForm", &FDYPanel::OpenForm);
  t.Field("FDYForm", &FDYPanel::FDYForm);
  t.Field("closeBtnTime", &FDYPanel::closeBtnTime);
}

// ---- the rain --------------------------------------------------------------

void RainAnime::Start() {
  StartRoutine(BtnRain());
  StartRoutine(TimeDown());
}

void RainAnime::OnDestroy() { ClearBtn(); }

// Drops one bag per createSpeed seconds. If a bag could not be made, the loop waits as usual and
// tries the next spawn point.
core::Routine RainAnime::BtnRain() {
  while (time > 0) {
    if (core::SceneObject* bag = InitBtn()) {
      float d = core::Random::Range(minDownSpeed, maxDownSpeed);
      core::Ref<RainAnime> self(this);
      core::Ref<core::SceneObject> b(bag);
      // DownLine was set by the InitBtn call above and belongs to this bag. The bag or the rain
      // may be gone before the fall ends, so the callback holds Refs and looks both up again.
      core::Tweens::Move(bag->GetTransform(), DownLine, d)
          .SetEase(core::Ease::Linear)
          .SetRealTime()
          .OnComplete([self, b] {
            if (RainAnime* r = self.Get()) r->DieBtn(b.Get());
            else if (core::SceneObject* o = b.Get()) core::SceneObject::Destroy(o);
          });
    }
    ++index;
    co_await core::WaitRealSeconds{createSpeed};
  }
}

// The number drops before it is shown: from 20 the text reads 19 at once and 0 after 19 seconds,
// when BtnRain stops making bags. The last wait keeps that 0 up for one more second before the
// panel closes.
core::Routine RainAnime::TimeDown() {
  while (time > 0) {
    --time;
    if (core::Text* t = timeText.Get()) t->SetText(std::to_string(time));
    co_await core::WaitRealSeconds{1.0};
  }
  core::Log::Debug("红包雨结束");
  UIManager::Instance().HidePanel<FDYPanel>();
  ClearBtn();
}

core::SceneObject* RainAnime::InitBtn() {
  if (italicPostions.empty()) {
    core::Log::Warning("RainAnime: no spawn points, no bags");
    return nullptr;
  }
  core::SceneObject* canvas = UIManager::Instance().CanvasTrans();
  std::string error;
  core::SceneObject* bag = core::Templates::Instantiate(kBagTemplate, canvas, &error);
  if (!bag) {
    core::Log::Error("RainAnime: no bag: " + error);
    return nullptr;
  }
  core::Transform& t = bag->GetTransform();
  float s = core::Random::Range(0.8f, 1.2f);
  t.SetLocalScale({s, s, 1});
  // Spawn points are used in turn. With three of them index runs 0, 1, 2, and the 3 left by
  // BtnRain's increment goes back to 0.
  if (index >= static_cast<int>(italicPostions.size())) index = 0;
  if (core::SceneObject* spawn = italicPostions[static_cast<size_t>(index)].Get())
    t.SetPosition(spawn->GetTransform().Position());
  // The fall is measured in canvas units, so it crosses the screen the same
  // way at every screen size.
  float unit = canvas ? canvas->GetTransform().LossyScale().x : 1.0f;
  core::Vector3 at = t.Position();
  // Equal steps left and down give a 45 degree fall. At a canvas scale of 0.5 the 1400 units
  // become 700.
  DownLine = {at.x - DidLine * unit, at.y - DidLine * unit, at.z};
  core::Ref<RainAnime> self(this);
  core::Ref<core::SceneObject> ref(bag);
  if (auto* button = bag->GetComponent<core::Button>())
    button->onClick.Subscribe(*button, [self, ref] {
      // Counting comes first and may close the panel and clear the bags; DieBtn accepts null for a
      // bag already gone.
      if (FDYPanel* panel = UIManager::Instance().GetPanel<FDYPanel>()) panel->OnBtnClick();
      if (RainAnime* r = self.Get()) r->DieBtn(ref.Get());
      else if (core::SceneObject* o = ref.Get()) core::SceneObject::Destroy(o);
    });
  buttons.emplace_back(bag);
  return bag;
}

void RainAnime::DieBtn(core::SceneObject* obj) {
  if (!obj) return;
  std::erase_if(buttons, [obj](const core::Ref<core::SceneObject>& b) { return !b || b.Get() == obj; });
  core::SceneObject::Destroy(obj);
}

void RainAnime::ClearBtn() {
  for (auto& b : buttons)
    if (core::SceneObject* o = b.Get()) core::SceneObject::Destroy(o);
  buttons.clear();
}

// ---- the panel -------------------------------------------------------------

void FDYPanel::Init() {
  btnMax = core::Random::Range(3, 8);
  StartRoutine(showBtns());
  if (core::SceneObject* o = OpenForm.Get()) o->SetActive(true);
  if (core::SceneObject* o = FDYForm.Get()) o->SetActive(false);
  OnClick(closeBtn, [] {
    UIManager::Instance().HidePanel<FDYPanel>();
    Click();
  });
  OnClick(openBtn, [this] {
    if (core::SceneObject* o = OpenForm.Get()) o->SetActive(false);
    if (core::SceneObject* o = FDYForm.Get()) o->SetActive(true);
    Click();
  });
}

void FDYPanel::ShowPanel() {
  BasePanel::ShowPanel();
  StartRoutine(ShowItem());
  // From here game-time waits and tweens stand still, so the rain has to use real-time ones.
  core::Time::SetTimeScale(0);
}

void FDYPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  if (RainAnime* r = rainAnime.Get()) r->ClearBtn();
  FDPanel::EndEvent(kEventTag);
}

core::Routine FDYPanel::ShowItem() { return FDPanel::GiftAnimation(fdItem); }

core::Routine FDYPanel::showBtns() { return FDPanel::CloseButtonDelay(closeBtn, closeBtnTime, fadeTime); }

// With btnMax 3 the first two taps are counted and the third asks for the video. After that
// requested_ turns further taps away, so no second video is asked for.
void FDYPanel::OnBtnClick() {
  if (requested_) return;
  ++btnNum;
  core::Log::Debug("福袋雨:" + std::to_string(btnNum));
  if (btnNum < btnMax) return;
  btnNum = 0;
  requested_ = true;
  core::Log::Debug("请求视频，需要制定类型 JOperate.LBR或JOperate.RP");
  auto answered = std::make_shared<bool>(false);
  host::ClientIdeSystem::Control("ADShowVideo", kVideoTag, host::ClientIdeSystem::VideoCallback([answered](bool watched) {
                                   // An unwatched answer leaves the flag alone and the first
                                   // watched one sets it, so a repeated callback pays no second
                                   // prize. The panel is not captured, as onDele closes it right
                                   // after the request.
                                   if (!watched || std::exchange(*answered, true)) return;
                                   core::Log::Debug("获得道具");
                                   GetReward();
                                 }));
  onDele();
}

void FDYPanel::onDele() {
  if (RainAnime* r = rainAnime.Get()) r->ClearBtn();
  UIManager::Instance().HidePanel<FDYPanel>();
}

void FDYPanel::GetReward() {
  Prize prize = FDPanel::DrawPrize();
  CreditPrize(prize);
  core::Time::SetTimeScale(1);
  ShowPrize(prize, [] { RefreshMainCounters(); });
}

}  // namespace shell
