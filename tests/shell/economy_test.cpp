// Coins, stamina and its refill, the level number, and the main panel's
// first-run set-up.
#include "ShellFixture.h"
#include "shell/MainPanel.h"

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/util/Log.h"

namespace {

using shell::BrawnManager;
using shell::MainPanel;

class Economy : public ShellFixture {
 protected:
  MainPanel* ShowMain() {
    MainPanel* p = ui().ShowPanel<MainPanel>();
    Frames(1);  // Init runs before the first update
    return p;
  }
  std::string Reference() { return core::Preferences::GetString("BrawnsTime"); }
  std::string NowText() { return BrawnManager::TimeText(clock->now); }
  // A new launch: values are read from the store again.
  void Relaunch() {
    ui().HidePanel<MainPanel>();
    Real(0.6);
    bm().Forget();
    lm().Forget();
  }
};

TEST_F(Economy, FirstRunSetsUpOnce) {
  MainPanel* p = ShowMain();
  ASSERT_TRUE(p);
  EXPECT_EQ(TextOf(p->coins), "0");
  EXPECT_EQ(TextOf(p->brawns), "10/10");
  EXPECT_FALSE(p->brawnsTime->Object().ActiveSelf());
  EXPECT_EQ(core::Preferences::GetInt("ZoripLevel"), 1);
  EXPECT_EQ(core::Preferences::GetInt("FirstZoripValue"), 1);
  EXPECT_EQ(core::Preferences::GetInt("Brawns"), 10);
  EXPECT_EQ(Reference(), NowText());

  // Second launch: spent stamina and a later reference stay as they are.
  bm().Brawns(4);
  Advance(60);
  Relaunch();
  std::string before = Reference();
  p = ShowMain();
  EXPECT_EQ(TextOf(p->brawns), "4/10");
  EXPECT_EQ(Reference(), before);
  EXPECT_EQ(lm().Level(), 1);
}

TEST_F(Economy, WritesThroughAtOnce) {
  bm().Coins(120);
  bm().AddCoins(500);
  bm().DelCoins(20);
  bm().AddBrawns(3);
  lm().Level(7);
  // What a fresh run reads from the file.
  ASSERT_TRUE(core::Preferences::Open(core::Preferences::FilePath()));
  bm().Forget();
  lm().Forget();
  EXPECT_EQ(bm().Coins(), 600);
  EXPECT_EQ(bm().Brawns(), 3);
  EXPECT_EQ(lm().Level(), 7);
}

TEST_F(Economy, RefillTable) {
  struct Case {
    int stamina;
    double elapsed;
    int expected;
    bool referenceMoves;
  } cases[] = {
      {7, 16 * 60, 10, true},   // 3 points, the extra minute is lost
      {9, 20 * 60, 10, true},   // 4 points, capped at 10
      {12, 10 * 60, 12, true},  // above the ceiling after rewards: kept
      {5, 300.0, 5, false},     // strictly more than 300 s is needed
      {5, 300.5, 6, true},
      {0, 3 * 3600, 10, true},  // the game was closed for hours
  };
  MainPanel* p = ShowMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stamina) + " after " + std::to_string(c.elapsed) + " s");
    bm().Brawns(c.stamina);
    p->ChangeBrawn();
    bm().GetBrawnsTime(NowText());
    std::string before = Reference();
    Advance(c.elapsed);
    Frames(1);
    EXPECT_EQ(bm().Brawns(), c.expected);
    EXPECT_EQ(core::Preferences::GetInt("Brawns"), c.expected);
    EXPECT_EQ(Reference(), c.referenceMoves ? NowText() : before);
    EXPECT_EQ(TextOf(p->brawns), std::to_string(c.expected) + "/10");
  }
}

TEST_F(Economy, TimeWhileClosedIsCreditedAtNextLaunch) {
  ShowMain();
  bm().Brawns(2);
  Relaunch();  // the main panel is gone: nothing refills
  Advance(25 * 60);
  Frames(3);
  EXPECT_EQ(core::Preferences::GetInt("Brawns"), 2);
  ShowMain();
  EXPECT_EQ(bm().Brawns(), 7);
}

TEST_F(Economy, TimerShowsMinutesAndSeconds) {
  MainPanel* p = ShowMain();
  bm().Brawns(3);
  p->ChangeBrawn();
  EXPECT_TRUE(p->brawnsTime->Object().ActiveSelf());
  Advance(125);
  Frames(1);
  EXPECT_EQ(TextOf(p->brawnsTime), "2:5");
  EXPECT_EQ(MainPanel::TimerText(0), "0:0");
  EXPECT_EQ(MainPanel::TimerText(3599.9), "59:59");
  EXPECT_EQ(MainPanel::TimerText(-5), "0:0");
}

TEST_F(Economy, UnreadableReferenceCountsFromNow) {
  // Forms another culture or a hand edit might leave; none may crash or refill.
  const char* bad[] = {"", "5/1/2024 8:30:00 AM", "2024-13-01T00:00:00.000+00:00", "2024-02-30T10:00:00.000+01:00",
                       "garbage", "2024-05-01T08:30:00.000+02:00 trailing", "2024-05-01 08:30:00"};
  ShowMain();
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    bm().Brawns(4);
    core::Preferences::SetString("BrawnsTime", text);
    bm().Forget();
    Advance(3600);
    Frames(1);
    EXPECT_EQ(bm().Brawns(), 4);
    EXPECT_EQ(Reference(), NowText());
    // From then on the refill runs normally.
    Advance(301);
    Frames(1);
    EXPECT_EQ(bm().Brawns(), 5);
  }
}

TEST_F(Economy, ClockSetBackGivesNoRefillAndNoNegativeTimer) {
  MainPanel* p = ShowMain();
  bm().Brawns(3);
  bm().GetBrawnsTime(NowText());
  Advance(-2 * 3600);
  Frames(1);
  EXPECT_EQ(bm().Brawns(), 3);
  EXPECT_EQ(TextOf(p->brawnsTime), "0:0");
  EXPECT_EQ(Reference(), NowText());
  Advance(301);
  Frames(1);
  EXPECT_EQ(bm().Brawns(), 4);
}

TEST_F(Economy, ReferenceTextRoundTrips) {
  for (long long s : {0LL, 1'750'000'000LL, 1'709'210'096LL /* a leap day */, 4'102'444'799LL}) {
    auto t = std::chrono::system_clock::time_point(std::chrono::seconds(s) + std::chrono::milliseconds(250));
    std::string text = BrawnManager::TimeText(t);
    SCOPED_TRACE(text);
    auto back = BrawnManager::ParseTime(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);
  }
  // The offset decides the instant, whatever the local zone.
  auto a = BrawnManager::ParseTime("2024-05-01T10:00:00.000+02:00");
  auto b = BrawnManager::ParseTime("2024-05-01T08:00:00.000+00:00");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
}

TEST_F(Economy, RewardsLiftStaminaAboveTheCeiling) {
  MainPanel* p = ShowMain();
  bm().AddBrawns(2);
  p->ChangeBrawn();
  EXPECT_EQ(TextOf(p->brawns), "12/10");
  EXPECT_FALSE(p->brawnsTime->Object().ActiveSelf());
}

// Balances stay within 0..999,999,999: a reward on a huge balance saturates
// instead of wrapping negative, and a negative stored balance reads as 0.
TEST_F(Economy, CountersSaturateAndNeverReadNegative) {
  constexpr int kTop = 999'999'999;
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    const char* key;
    int stored;
    std::function<void(BrawnManager&)> change;  // null: only read
    int expected;
  };
  const std::vector<Case> cases = {
      {"coin reward on the largest int", "ZoripCoins", kMax, [](BrawnManager& b) { b.AddCoins(500); }, kTop},
      {"coin reward near the ceiling", "ZoripCoins", kTop - 100, [](BrawnManager& b) { b.AddCoins(500); }, kTop},
      {"huge reward", "ZoripCoins", 1, [](BrawnManager& b) { b.AddCoins(kMax); }, kTop},
      {"negative stored coins", "ZoripCoins", -50, nullptr, 0},
      {"negative stored coins plus a reward", "ZoripCoins", std::numeric_limits<int>::min(),
       [](BrawnManager& b) { b.AddCoins(200); }, 200},
      {"spending more than held", "ZoripCoins", 30, [](BrawnManager& b) { b.DelCoins(kMax); }, 0},
      {"stamina reward on the largest int", "Brawns", kMax, [](BrawnManager& b) { b.AddBrawns(2); }, kTop},
      {"negative stored stamina", "Brawns", -7, nullptr, 0},
      {"time refill from negative stamina", "Brawns", -7, [](BrawnManager& b) { b.AddBrawnByTime(3); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::Preferences::SetInt(c.key, c.stored);
    bm().Forget();
    if (c.change) c.change(bm());
    const bool coins = std::string(c.key) == "ZoripCoins";
    EXPECT_EQ(coins ? bm().Coins() : bm().Brawns(), c.expected);
    if (c.change) {
      EXPECT_EQ(core::Preferences::GetInt(c.key), c.expected);  // what was saved
    }
  }
}

// Before 1970 a split into seconds must round like the text's milliseconds:
// the reference written "now" reads back as now, not one second ahead (which
// reset it, and rewrote the file, every frame).
TEST_F(Economy, ReferenceBefore1970IsNowNotTheFuture) {
  using namespace std::chrono;
  for (double at : {-0.5, -1.0, -0.001, -86'400.25, -1'000'000'000.75, 0.5, 1'750'000'000.999}) {
    SCOPED_TRACE(at);
    const auto t = system_clock::time_point(duration_cast<system_clock::duration>(milliseconds(llround(at * 1000))));
    auto back = BrawnManager::ParseTime(BrawnManager::TimeText(t));
    ASSERT_TRUE(back) << BrawnManager::TimeText(t);
    EXPECT_EQ(*back, t);

    clock->now = t;
    bm().GetBrawnsTime(NowText());
    core::LogCapture log;
    EXPECT_EQ(bm().SecondsSinceReference(), 0.0);
    EXPECT_FALSE(log.Contains("future")) << log.Text();
  }
}

// A clock that keeps going back resets the reference every frame; the file
// is written at most once a second of real time.
TEST_F(Economy, ReferenceResetsSaveAtMostOnceASecond) {
  const std::filesystem::path file = core::Preferences::FilePath();
  bm().GetBrawnsTime(NowText());
  Advance(-10);
  EXPECT_EQ(bm().SecondsSinceReference(), 0.0);  // reset and saved
  EXPECT_EQ(Reference(), NowText());
  std::filesystem::remove(file);
  for (int i = 0; i < 30; ++i) {
    Advance(-1);
    Frames(1);
    EXPECT_EQ(bm().SecondsSinceReference(), 0.0);
    EXPECT_EQ(bm().GetBrawnsTime(), NowText());  // held and stored values stay current
  }
  EXPECT_FALSE(std::filesystem::exists(file)) << "the reference reset wrote the file within a second";
  Real(1.1);
  Advance(-1);
  EXPECT_EQ(bm().SecondsSinceReference(), 0.0);
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_TRUE(core::Preferences::Open(file));
  EXPECT_EQ(Reference(), NowText());
}

}  // namespace
