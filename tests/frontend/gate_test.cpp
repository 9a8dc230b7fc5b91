// The grown-up gate on its shipped template: only the right answer lets the
// waiting action through, once; wrong answers drop it and three in a row
// lock the gate; a channel can switch it off.
#include <set>
#include <string>

#include "FrontendFixture.h"
#include "core/time/Time.h"
#include "core/ui/Text.h"
#include "services/ParentalGate.h"

using services::ParentalGate;

class GateTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    ParentalGate::Install();  // the real gate, not the fixture's holder
  }
  ParentalGate* Open(int& ran) {
    host::OutsideGate::Pass([&ran] { ++ran; });
    engine.Frame();
    return core::SceneObject::FindObjectOfType<ParentalGate>();
  }
  static std::string Label(const core::Ref<core::Button>& b) {
    auto* t = b->Object().GetComponentInChildren<core::Text>();
    return t ? t->text : "";
  }
  void Answer(bool right) {
    auto* g = core::SceneObject::FindObjectOfType<ParentalGate>();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(right ? g->answer : g->wrong);
    Tap(&(right ? g->answer : g->wrong)->Object());
  }
};

TEST_F(GateTest, OnlyTheRightAnswerRunsTheActionOnce) {
  int ran = 0;
  ParentalGate* g = Open(ran);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(ran, 0);
  // "a + b = ?" with the sum among three different answers in words.
  int a = 0, b = 0;
  ASSERT_EQ(std::sscanf(g->question->text.c_str(), "%d + %d = ?", &a, &b), 2) << g->question->text;
  std::set<std::string> words;
  for (auto& r : g->answers) words.insert(Label(r));
  EXPECT_EQ(words.size(), 3u);
  EXPECT_EQ(Label(g->answer), g->EnglishNumbers.at(static_cast<size_t>(a + b)));
  // A second tap behind the open gate adds no second gate or action.
  int second = 0;
  host::OutsideGate::Pass([&second] { ++second; });
  Answer(true);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(second, 0);
  engine.Frame();
  EXPECT_EQ(core::SceneObject::FindObjectOfType<ParentalGate>(), nullptr);

  // A wrong answer, the back key and the close button drop the action.
  Open(ran);
  Answer(false);
  Open(ran);
  core::Input::InjectBackKey();
  engine.RunFrames(2);
  g = Open(ran);
  ASSERT_NE(g, nullptr);
  Tap(&g->closeBtn->Object());
  engine.Frame();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(core::SceneObject::FindObjectOfType<ParentalGate>(), nullptr);
}

TEST_F(GateTest, ThreeWrongInARowLockItForAMinute) {
  int ran = 0;
  // Wrong, right, then three wrong: only the last three count.
  Open(ran);
  Answer(false);
  Open(ran);
  Answer(true);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(ParentalGate::Locked());
    Open(ran);
    Answer(false);
  }
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(ParentalGate::Locked());
  ParentalGate* g = Open(ran);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->lockedNote->ActiveInHierarchy());
  EXPECT_FALSE(g->answerGroup->ActiveInHierarchy());
  EXPECT_FALSE(g->answer);
  Tap(&g->closeBtn->Object());
  core::Time::Advance(ParentalGate::kLockSeconds + 1);
  engine.Frame();
  EXPECT_FALSE(ParentalGate::Locked());
  g = Open(ran);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->answerGroup->ActiveInHierarchy());
  Answer(true);
  EXPECT_EQ(ran, 2);
}

TEST_F(GateTest, AnswersFollowTheLanguageAndTheChannelCanSwitchTheGateOff) {
  SetLanguage("zh");
  int ran = 0;
  ParentalGate* g = Open(ran);
  ASSERT_NE(g, nullptr);
  int a = 0, b = 0;
  ASSERT_EQ(std::sscanf(g->question->text.c_str(), "%d + %d = ?", &a, &b), 2);
  EXPECT_EQ(Label(g->answer), g->ChineseNumbers.at(static_cast<size_t>(a + b)));
  Answer(true);
  EXPECT_EQ(ran, 1);

  // Absent means on; false runs every outside action at once.
  auto* receiver = MakeReceiver();
  Host("callChannel", R"({"moreGames":true})");
  EXPECT_TRUE(receiver->parentalGate);
  Host("callChannel", R"({"moreGames":true,"parentalGate":false})");
  EXPECT_FALSE(receiver->parentalGate);
  EXPECT_FALSE(receiver->CurrentChannel().parentalGate);
  host::OutsideGate::Pass([&ran] { ++ran; });
  EXPECT_EQ(ran, 2);
  engine.Frame();
  EXPECT_EQ(core::SceneObject::FindObjectOfType<ParentalGate>(), nullptr);
}
