// The lucky bag and the lucky-bag rain: started by the host, game time
// frozen while they run, every tap counted, the final video and its prize.
#include "shell/prizes/PrizesFixture.h"
#include "core/scene/Transform.h"
#include "host/JOperateFunction.h"
#include "shell/FDPanel.h"
#include "shell/FDYPanel.h"

namespace {

using namespace shell;

class LuckyBag : public PrizesFixture {
 protected:
  void SetUp() override {
    PrizesFixture::SetUp();
    auto* obj = core::SceneObject::Create("Operations");
    ops = obj->AddComponent<host::JOperateFunction>();
    ops->LBR = "UI/Event/FDY";
    ops->RP = "UI/Event/FD";
  }
  // The host asks for an event; its panel opens.
  template <class P>
  P* Start(const char* type) {
    Host("callAcceptOperate", type);
    Frames(1);
    P* p = ui().GetPanel<P>();
    EXPECT_NE(p, nullptr);
    Frames(1);
    Sent();
    return p;
  }
  static size_t Events(const char* tag) { return core::SceneObject::FindAllWithTag(tag).size(); }
  // Expected prize of the next draw with the seed set now.
  static Prize NextPrize(uint64_t seed) {
    core::Random::Seed(seed);
    Prize p = FDPanel::DrawPrize();
    core::Random::Seed(seed);
    return p;
  }
  host::JOperateFunction* ops = nullptr;
};

TEST_F(LuckyBag, TapsFillTheBarAndAWatchedVideoPaysOnce) {
  FDPanel* p = Start<FDPanel>("Random props");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Events("FD"), 1u);
  EXPECT_EQ(core::Time::TimeScale(), 0.0f);
  EXPECT_GE(p->btnMax, 3);
  EXPECT_LE(p->btnMax, 7);
  // One gift on show, with its texts.
  int shown = 0;
  for (auto& g : p->FdTypeObj) shown += Shown(g.Get());
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Shown(p->FdTypeObj[static_cast<size_t>(p->fdIndex)].Get()));
  EXPECT_EQ(p->fdBtnText->text, "OPEN");

  // Slow taps never fill it: the bar loses a tap's worth each second.
  p->btnMax = 3;
  for (int i = 0; i < 6; ++i) {
    Tap(p->openBtn);
    EXPECT_LT(p->btnNum, 1.01f);
    Real(1.0);
  }
  EXPECT_TRUE(Sent().empty());
  // Quick taps do; each one counts.
  p->btnNum = 0;
  Tap(p->openBtn);
  EXPECT_FLOAT_EQ(p->btnNum, 1);
  EXPECT_NEAR(p->fdSlider->Value(), 1.0f / 3, 1e-4);
  Tap(p->openBtn);
  Tap(p->openBtn);
  EXPECT_EQ(Sent(), std::vector<std::string>{"ADShowVideo|Random props"});
  EXPECT_FLOAT_EQ(p->fdSlider->Value(), 1);
  Tap(p->openBtn);  // the bag is open: nothing more
  EXPECT_TRUE(Sent().empty());

  // The panel goes at once, game time runs again and the event is removed.
  EXPECT_EQ(core::Time::TimeScale(), 1.0f);
  Real(0.7);
  EXPECT_FALSE(ui().GetPanel<FDPanel>());
  EXPECT_EQ(Events("FD"), 0u);

  Prize prize = NextPrize(5);
  int stamina = bm().Brawns();
  Host("callMsg", "Random props");
  Host("callMsg", "Random props");
  EXPECT_EQ(bm().Coins(), prize.type == 1 ? prize.count : 0);
  EXPECT_EQ(bm().Brawns(), stamina + (prize.type == 2 ? prize.count : 0));
  Tips t = TipsShown();
  EXPECT_TRUE(t.shown);
  EXPECT_EQ(t.count, std::to_string(prize.count));
  EXPECT_EQ(core::Time::TimeScale(), 1.0f);
}

TEST_F(LuckyBag, RefusedVideoAndClosingGiveNothing) {
  FDPanel* p = Start<FDPanel>("Random props");
  // The close button is hidden for five seconds, then grows in.
  EXPECT_EQ(p->closeBtn->GetTransform().LocalScale().x, 0.0f);
  Real(4.8);
  EXPECT_EQ(p->closeBtn->GetTransform().LocalScale().x, 0.0f);
  Real(1.6);
  EXPECT_NEAR(p->closeBtn->GetTransform().LocalScale().x, 1.0f, 1e-3);
  EXPECT_EQ(core::Time::TimeScale(), 0.0f);
  Tap(p->closeBtn);
  EXPECT_EQ(core::Time::TimeScale(), 1.0f);
  Real(0.7);
  EXPECT_FALSE(ui().GetPanel<FDPanel>());
  EXPECT_EQ(bm().Coins(), 0);

  p = Start<FDPanel>("Random props");
  p->btnMax = 1;
  Tap(p->openBtn);
  Host("callFail", "closed");
  EXPECT_EQ(bm().Coins(), 0);
  EXPECT_EQ(bm().Brawns(), 0);
  EXPECT_TRUE(Notices(Sent()).empty());
  EXPECT_FALSE(TipsShown().shown);
}

TEST_F(LuckyBag, RainCountsEveryBagAndAsksForTheVideoAtItsGoal) {
  FDYPanel* p = Start<FDYPanel>("Lucky bag rain");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(core::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Shown(p->OpenForm.Get()));
  EXPECT_FALSE(Shown(p->FDYForm.Get()));
  Tap(p->openBtn);
  Frames(1);
  EXPECT_TRUE(Shown(p->FDYForm.Get()));
  RainAnime* rain = p->rainAnime.Get();
  p->btnMax = 7;
  Real(2.5);
  EXPECT_EQ(rain->timeText->text, "17");
  EXPECT_GT(rain->buttons.size(), 2u);
  // The bags fall 1400 left and down and go; new ones keep coming.
  for (int tap = 1; tap <= 6; ++tap) {
    ASSERT_FALSE(rain->buttons.empty());
    core::Ref<core::SceneObject> bag = rain->buttons.front();
    bag->GetComponent<core::Button>()->Press();
    EXPECT_EQ(p->btnNum, tap);
    Frames(1);
    EXPECT_FALSE(bag);  // a tapped bag goes
    Real(0.5);
  }
  EXPECT_TRUE(Sent().empty());
  rain->buttons.front()->GetComponent<core::Button>()->Press();
  EXPECT_EQ(Sent(), std::vector<std::string>{"ADShowVideo|Lucky bag rain"});
  EXPECT_TRUE(rain->buttons.empty());
  EXPECT_EQ(core::Time::TimeScale(), 1.0f);
  Real(0.7);
  EXPECT_FALSE(ui().GetPanel<FDYPanel>());
  EXPECT_EQ(Events("FDY"), 0u);

  Prize prize = NextPrize(11);
  int stamina = bm().Brawns();
  Host("callMsg", "Lucky bag rain");
  EXPECT_EQ(bm().Coins(), prize.type == 1 ? prize.count : 0);
  EXPECT_EQ(bm().Brawns(), stamina + (prize.type == 2 ? prize.count : 0));
  EXPECT_TRUE(TipsShown().shown);
}

TEST_F(LuckyBag, RainLeftAloneEndsAfterTwentySecondsWithoutAVideo) {
  FDYPanel* p = Start<FDYPanel>("Lucky bag rain");
  Tap(p->openBtn);
  Frames(1);
  RainAnime* rain = p->rainAnime.Get();
  core::Ref<core::SceneObject> someBag;
  Real(1);
  someBag.Reset(rain->buttons.front().Get());
  Real(18.5);
  EXPECT_EQ(rain->timeText->text, "0");
  EXPECT_TRUE(ui().GetPanel<FDYPanel>());
  Real(1.2);
  EXPECT_EQ(core::Time::TimeScale(), 1.0f);
  Real(0.7);
  EXPECT_FALSE(ui().GetPanel<FDYPanel>());
  EXPECT_FALSE(someBag);
  EXPECT_TRUE(Sent().size() <= 1u);  // the home placement at most, no video
  EXPECT_EQ(bm().Coins(), 0);
}

TEST_F(LuckyBag, ClosingTheRainTakesItsBagsAlong) {
  FDYPanel* p = Start<FDYPanel>("Lucky bag rain");
  Tap(p->openBtn);
  Frames(1);
  Real(6);
  std::vector<core::Ref<core::SceneObject>> bags = p->rainAnime->buttons;
  ASSERT_FALSE(bags.empty());
  Tap(p->closeBtn);
  Real(0.7);
  for (auto& b : bags) EXPECT_FALSE(b);
  EXPECT_EQ(core::Time::TimeScale(), 1.0f);
}

TEST_F(LuckyBag, EventsFromTheHostAndTheirScenes) {
  Host("callAcceptOperate", "lucky bag rain");  // other letter case: nothing
  Frames(2);
  EXPECT_EQ(Events("FDY"), 0u);
  EXPECT_FALSE(ui().GetPanel<FDYPanel>());
  // The lucky-bag scenes of the scene list place the same events: each
  // shows its panel as it starts.
  ASSERT_TRUE(core::SceneFiles::Build("LuckyBag", core::Scenes::Active()));
  Frames(1);
  EXPECT_EQ(Events("FD"), 1u);
  EXPECT_TRUE(ui().GetPanel<FDPanel>());
  ASSERT_TRUE(core::SceneFiles::Build("LuckyBagRain", core::Scenes::Active()));
  Frames(1);
  EXPECT_EQ(Events("FDY"), 1u);
  EXPECT_TRUE(ui().GetPanel<FDYPanel>());
}

}  // namespace
