// The prize wheel: the drawn segment, its prize and the stop angle; coin
// spins, three video spins, and prizes that survive a closed wheel.
#include <cmath>
#include <map>

#include "PrizesFixture.h"
#include "core/scene/Transform.h"
#include "shell/FDYPanel.h"
#include "shell/GetCoinsPanel.h"
#include "shell/TurnPanel.h"

namespace {

using namespace shell;

class Wheel : public PrizesFixture {
 protected:
  TurnPanel* OpenWheel() { return Open<TurnPanel>(); }
  static float Angle(TurnPanel* p) {
    float a = std::fmod(p->turnTable->GetTransform().LocalRotation(), 360.0f);
    return a < 0 ? a + 360.0f : a;
  }
  static bool ButtonsOn(TurnPanel* p) {
    return p->adDrawBtn->interactable && p->coinDrawBtn->interactable && p->closeBtn->interactable;
  }
  // Runs the spin to its end (4 s of game time).
  void Spin() { Game(4.05); }
};

TEST_F(Wheel, TotalAngleAndStopAngle) {
  EXPECT_FLOAT_EQ(TurnPanel::TotalAngle(30, 4, 3), 1740);
  EXPECT_FLOAT_EQ(std::fmod(30.0f - 1740.0f + 3600.0f, 360.0f), 90);  // turned clockwise, ends at 90
  EXPECT_FLOAT_EQ(TurnPanel::TotalAngle(0, 5, 1), 2160);
  EXPECT_FLOAT_EQ(TurnPanel::TotalAngle(0, 4, 8), 1485);
}

// Every segment the draw gives lands under the pointer and credits exactly
// its own prize, shown by the tips panel; segment 8 never comes up.
TEST_F(Wheel, EverySegmentLandsAndPaysItsPrize) {
  TurnPanel* p = OpenWheel();
  EXPECT_EQ(p->price->text, "X500");
  std::map<int, int> seen;
  for (int spin = 0; spin < 60 && seen.size() < 7; ++spin) {
    bm().Coins(500);
    int coins = 0, stamina = bm().Brawns();
    p->PlayTurn();
    EXPECT_EQ(bm().Coins(), 0);
    int id = p->dwId;
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 7);
    ++seen[id];
    Spin();
    SCOPED_TRACE("segment " + std::to_string(id));
    EXPECT_NEAR(Angle(p), 45.0f * static_cast<float>(id - 1), 0.05f);
    Prize prize = TurnPanel::PrizeOf(id);
    coins += prize.type == 1 ? prize.count : 0;
    EXPECT_EQ(bm().Coins(), coins);
    EXPECT_EQ(bm().Brawns(), stamina + (prize.type == 2 ? prize.count : 0));
    Tips t = TipsShown();
    EXPECT_TRUE(t.shown);
    EXPECT_EQ(t.count, std::to_string(prize.count));
    EXPECT_EQ(t.stamina, prize.type == 2);
    TakePrize();
    EXPECT_TRUE(p->Drawflag);
    EXPECT_TRUE(ButtonsOn(p));
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(TurnPanel::PrizeOf(8).type, 0);
  EXPECT_EQ(TurnPanel::PrizeOf(1).count, 100);
  EXPECT_EQ(TurnPanel::PrizeOf(6).type, 2);
  EXPECT_EQ(TurnPanel::PrizeOf(6).count, 3);
}

TEST_F(Wheel, TooFewCoinsOpensTheCoinPanel) {
  TurnPanel* p = OpenWheel();
  bm().Coins(499);
  p->PlayTurn();
  EXPECT_EQ(bm().Coins(), 499);
  EXPECT_FALSE(p->Spinning());
  EXPECT_NE(ui().GetPanel<GetCoinsPanel>(), nullptr);
}

TEST_F(Wheel, FirstSpinRunsWithTheButtonsOff) {
  TurnPanel* p = OpenWheel();
  bm().Coins(2000);
  Tap(p->coinDrawBtn);
  EXPECT_TRUE(p->Spinning());
  EXPECT_FALSE(ButtonsOn(p));
  Tap(p->coinDrawBtn);  // does not react
  EXPECT_EQ(bm().Coins(), 1500);
  Spin();
  TakePrize();
  EXPECT_TRUE(ButtonsOn(p));
}

// A coin spin after a prize runs with the buttons on; a new spin started
// during it stops the old one, whose prize was paid for: it is credited and
// shown, and the new spin's prize follows it.
TEST_F(Wheel, ASpinCutShortStillPays) {
  TurnPanel* p = OpenWheel();
  bm().Coins(1500);
  p->PlayTurn();
  Spin();
  TakePrize();
  int before = bm().Coins(), stamina = bm().Brawns();
  p->PlayTurn();
  EXPECT_TRUE(ButtonsOn(p));
  int first = p->dwId;
  Game(1);
  Tap(p->coinDrawBtn);
  Prize cut = TurnPanel::PrizeOf(first);
  EXPECT_EQ(bm().Coins(), before - 1000 + (cut.type == 1 ? cut.count : 0));
  EXPECT_EQ(bm().Brawns(), stamina + (cut.type == 2 ? cut.count : 0));
  EXPECT_FALSE(ButtonsOn(p));
  Tips shown = TipsShown();
  EXPECT_TRUE(shown.shown);
  EXPECT_EQ(shown.count, std::to_string(cut.count));
  TakePrize();
  EXPECT_FALSE(ButtonsOn(p));  // the new spin still turns
  Spin();
  EXPECT_TRUE(TipsShown().shown);
  EXPECT_EQ(TipsShown().count, std::to_string(TurnPanel::PrizeOf(p->dwId).count));
  TakePrize();
  EXPECT_TRUE(ButtonsOn(p));
}

TEST_F(Wheel, AVideoGivesThreeSpinsEachAfterThePreviousPrize) {
  TurnPanel* p = OpenWheel();
  Tap(p->adDrawBtn);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TestADShowVideo|Draws"});
  Host("callFail", "closed");
  EXPECT_EQ(Notices(Sent()), std::vector<std::string>{"Lottery failed!"});
  EXPECT_FALSE(p->Spinning());

  Tap(p->adDrawBtn);
  Host("callMsg", "Draws");
  Host("callMsg", "Draws");  // nothing waits any more
  int coins = 0, stamina = bm().Brawns();
  for (int spin = 0; spin < 3; ++spin) {
    SCOPED_TRACE("spin " + std::to_string(spin));
    EXPECT_TRUE(p->Spinning());
    EXPECT_FALSE(ButtonsOn(p));
    Spin();
    Prize prize = TurnPanel::PrizeOf(p->dwId);
    (prize.type == 1 ? coins : stamina) += prize.count;
    EXPECT_EQ(bm().Coins(), coins);
    EXPECT_EQ(bm().Brawns(), stamina);
    Game(2);
    EXPECT_FALSE(p->Spinning());  // waits for the prize to be taken
    TakePrize();
    Frames(1);
  }
  EXPECT_FALSE(p->Spinning());
  EXPECT_TRUE(ButtonsOn(p));
  EXPECT_EQ(bm().Coins(), coins);
}

// A lucky-bag prize arriving while the wheel's prize is on show does not
// leave the wheel waiting for ever.
TEST_F(Wheel, ASecondPrizeOnTheTipsPanelStillReleasesTheWheel) {
  TurnPanel* p = OpenWheel();
  bm().Coins(500);
  p->PlayTurn();
  Spin();
  ASSERT_TRUE(TipsShown().shown);
  int coins = bm().Coins(), stamina = bm().Brawns();
  FDYPanel::GetReward();  // credited at once, shown once the wheel's is taken
  EXPECT_NE(bm().Coins() + bm().Brawns(), coins + stamina);
  TakePrize();
  EXPECT_TRUE(p->Drawflag);
  EXPECT_TRUE(ButtonsOn(p));
  EXPECT_TRUE(TipsShown().shown);
  TakePrize();
  EXPECT_FALSE(TipsShown().shown);
}

TEST_F(Wheel, ClosingMidSpinPaysTheDrawnPrizeOnce) {
  TurnPanel* p = OpenWheel();
  bm().Coins(500);
  p->PlayTurn();
  int id = p->dwId;
  Game(1);
  Close<TurnPanel>();
  Prize prize = TurnPanel::PrizeOf(id);
  EXPECT_EQ(bm().Coins(), prize.type == 1 ? prize.count : 0);
  EXPECT_FALSE(ui().GetPanel<TurnPanel>());
  EXPECT_TRUE(TipsShown().shown);
  Game(5);
  EXPECT_EQ(bm().Coins(), prize.type == 1 ? prize.count : 0);
}

TEST_F(Wheel, AVideoAnsweredAfterTheWheelClosedStillPaysThreeSpins) {
  TurnPanel* p = OpenWheel();
  Tap(p->adDrawBtn);
  Close<TurnPanel>();
  // The same seed gives the same three segments.
  core::Random::Seed(99);
  int coins = 0, stamina = bm().Brawns();
  std::vector<Prize> prizes;
  for (int i = 0; i < 3; ++i) {
    prizes.push_back(TurnPanel::PrizeOf(core::Random::Range(1, 8)));
    (prizes.back().type == 1 ? coins : stamina) += prizes.back().count;
  }
  core::Random::Seed(99);
  Host("callMsg", "Draws");
  Host("callMsg", "Draws");
  EXPECT_EQ(bm().Coins(), coins);
  EXPECT_EQ(bm().Brawns(), stamina);
  // Each prize is shown in turn, none silently.
  for (const Prize& prize : prizes) {
    Tips t = TipsShown();
    ASSERT_TRUE(t.shown);
    EXPECT_EQ(t.count, std::to_string(prize.count));
    EXPECT_EQ(t.stamina, prize.type == 2);
    TakePrize();
  }
  EXPECT_FALSE(TipsShown().shown);
}

// The wheel closed between the video's spins: the spins not yet turned are
// paid and shown too.
TEST_F(Wheel, ClosingBetweenVideoSpinsPaysTheRest) {
  TurnPanel* p = OpenWheel();
  Tap(p->adDrawBtn);
  Host("callMsg", "Draws");
  Spin();
  int coins = bm().Coins(), stamina = bm().Brawns();
  Close<TurnPanel>();  // the first prize on show, two spins to go
  EXPECT_GT(bm().Coins() + bm().Brawns(), coins + stamina);
  int shown = 0;
  while (TipsShown().shown && shown < 5) {
    TakePrize();
    ++shown;
  }
  EXPECT_EQ(shown, 3);
}

}  // namespace
