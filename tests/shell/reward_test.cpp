// The coin and stamina video panels: the reward comes only with a watched video.
#include "ShellFixture.h"
#include "shell/BrawnPanel.h"
#include "shell/GetCoinsPanel.h"
#include "shell/MainPanel.h"

namespace {

using namespace shell;

// Drives GetCoinsPanel and BrawnPanel from tap to host answer. A tap on freeBtn only sends a video
// request. The credit comes when the test plays the host with callMsg, while callFail brings just
// a failure notice. Sent() hands over the messages since its last call, so each expectation covers
// one step. Real() lets the closing time run out before a panel is checked as gone.
class Reward : public ShellFixture {
 protected:
  MainPanel* ShowMain() {
    MainPanel* p = ui().ShowPanel<MainPanel>();
    Frames(1);
    return p;
  }
  template <class P>
  P* Open() {
    P* p = ui().ShowPanel<P>();
    Frames(1);
    // Drops the messages sent while opening, so a test's first Sent() holds only what its own taps
    // caused.
    Sent();
    return p;
  }
};

TEST_F(Reward, WatchedCoinVideoCreditsOnceAndCloses) {
  MainPanel* main = ShowMain();
  bm().Coins(120);
  services::LanguageManager::mLanguage = services::Language::Chinese;
  auto* coins = Open<GetCoinsPanel>();
  Tap(coins->freeBtn);
  Tap(coins->freeBtn);  // impatient second tap before the host answers
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TestADShowVideo|Coins", "TestADShowVideo|Coins"}));
  Host("callMsg", "Coins");
  // Two requests went out, yet one answer pays one reward: 120 + 500 = 620.
  EXPECT_EQ(bm().Coins(), 620);
  EXPECT_EQ(core::Preferences::GetInt("ZoripCoins"), 620);
  EXPECT_EQ(TextOf(main->coins), "620");
  auto sent = Sent();
  EXPECT_EQ(Count(sent, "ADShowAlert|恭喜成功领取500金币!"), 1u);
  EXPECT_EQ(Count(sent, "ADShowNative|106"), 1u);  // closing
  Host("callMsg", "Coins");  // nothing waits any more
  EXPECT_EQ(bm().Coins(), 620);
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<GetCoinsPanel>());
}

TEST_F(Reward, RefusedVideoOnlyTellsTheFailure) {
  ShowMain();
  auto* coins = Open<GetCoinsPanel>();
  Tap(coins->freeBtn);
  Host("callMsg", "");  // an empty answer keeps the request waiting
  Host("callFail", "closed");
  EXPECT_EQ(bm().Coins(), 0);
  auto sent = Sent();
  EXPECT_EQ(Count(sent, "ADShowAlert|Failed to collect coins!"), 1u);
  // Longer than the 0.6 s a closing panel is given elsewhere, so the panel really stayed open.
  Real(1);
  EXPECT_EQ(ui().GetPanel<GetCoinsPanel>(), coins);
}

TEST_F(Reward, StaminaVideoGoesAboveTheCeiling) {
  MainPanel* main = ShowMain();
  ASSERT_EQ(bm().Brawns(), 10);
  auto* brawn = Open<BrawnPanel>();
  Tap(brawn->freeBtn);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TestADShowVideo|Brawns"}));
  Host("callMsg", "Brawns");
  // The reward of 2 is added to the full 10 without clamping, giving 12.
  EXPECT_EQ(core::Preferences::GetInt("Brawns"), 12);
  EXPECT_EQ(TextOf(main->brawns), "12/10");
  EXPECT_FALSE(main->brawnsTime->Object().ActiveSelf());
  EXPECT_EQ(Count(Sent(), "ADShowAlert|Congratulations on successfully get 2 brawns!"), 1u);
}

TEST_F(Reward, AnswerAfterThePanelClosedStillCreditsWithoutAMainPanel) {
  auto* brawn = Open<BrawnPanel>();
  Tap(brawn->freeBtn);
  Tap(brawn->noBtn);
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<BrawnPanel>());
  Host("callMsg", "Brawns");
  // With no MainPanel shown the count starts at 0, so the reward leaves 2 rather than 12.
  EXPECT_EQ(bm().Brawns(), 2);
}

TEST_F(Reward, DeclineClosesWithTheHomePlacement) {
  auto* coins = Open<GetCoinsPanel>();
  Tap(coins->noBtn);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowNative|106"}));
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<GetCoinsPanel>());
}

}  // namespace
