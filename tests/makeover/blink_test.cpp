// The blinking eyelids: shown and hidden in turn on game time, and a removed
// blink cancels its own pending step only.
#include <cmath>
#include <vector>

#include "catalogue_fixture.h"
#include "core/anim/Tween.h"
#include "core/util/Random.h"
#include "makeover/BlinkScript.h"

using namespace core;
using namespace makeover;

namespace {

struct Holder : Component {};

class BlinkTest : public catalogue::Scene {
 protected:
  BlinkScript* AddBlink(bool random) {
    auto* b = Place(nullptr, "Eyelids", {0, 0, 10, 10})->AddComponent<BlinkScript>();
    b->isRandom = random;
    return b;
  }
  // Game seconds each state lasted, starting from the first change seen.
  struct Span {
    bool shown;
    double seconds;
    float rand;  // the random open time drawn when it hid
  };
  std::vector<Span> Watch(BlinkScript* b, double seconds) {
    std::vector<Span> spans;
    bool state = b->Object().ActiveSelf();
    double since = Time::GameTime();
    const double end = since + seconds;
    while (Time::GameTime() < end) {
      engine->Frame();
      bool now = b->Object().ActiveSelf();
      if (now == state) continue;
      spans.push_back({state, Time::GameTime() - since, b->rand});
      state = now;
      since = Time::GameTime();
    }
    return spans;
  }
};

TEST_F(BlinkTest, ClosedThenOpenPointTwoSecondsEach) {
  BlinkScript* b = AddBlink(false);
  engine->Frame();  // starts closed
  EXPECT_TRUE(b->Object().ActiveSelf());
  EXPECT_FALSE(b->isStart);
  std::vector<Span> spans = Watch(b, 2.05);
  ASSERT_GE(spans.size(), 9u);
  for (size_t i = 0; i < spans.size(); ++i) {
    EXPECT_EQ(spans[i].shown, i % 2 == 0) << i;
    EXPECT_NEAR(spans[i].seconds, 0.2, 1.5 / 60) << i;
  }
}

TEST_F(BlinkTest, RandomOpenTimesAndFrozenGameTime) {
  Random::Seed(7);
  BlinkScript* b = AddBlink(true);
  engine->Frame();
  std::vector<Span> spans = Watch(b, 12);
  ASSERT_GE(spans.size(), 6u);
  bool differ = false;
  for (size_t i = 0; i + 1 < spans.size(); ++i) {
    const Span& s = spans[i];
    if (s.shown) {
      EXPECT_NEAR(s.seconds, 0.2, 1.5 / 60) << i;
      continue;
    }
    // Hidden for the time drawn when it hid, within 0.5 to 2 s.
    const float drawn = spans[i - 1].rand;
    EXPECT_GE(drawn, 0.5f);
    EXPECT_LE(drawn, 2.0f);
    EXPECT_NEAR(s.seconds, drawn, 1.5 / 60) << i;
    differ = differ || std::abs(drawn - spans[0].rand) > 0.05f;
  }
  EXPECT_TRUE(differ);

  // Game time frozen: the eyes stay as they are.
  const bool state = b->Object().ActiveSelf();
  Time::SetTimeScale(0);
  engine->RunFor(5, true);
  EXPECT_EQ(b->Object().ActiveSelf(), state);
  Time::SetTimeScale(1);
  engine->RunFor(2.1);
  EXPECT_NE(Watch(b, 2.1).size(), 0u);
}

// Removing a blink used to cancel every pending timed call of the game.
TEST_F(BlinkTest, ARemovedBlinkCancelsItsOwnStepOnly) {
  BlinkScript* gone = AddBlink(false);
  BlinkScript* other = AddBlink(false);
  bool called = false;
  Tweens::NewSequence().AppendInterval(0.5).AppendCallback([&] { called = true; });
  auto* owner = Place(nullptr, "Owner", {0, 0, 1, 1})->AddComponent<Holder>();
  bool invoked = false;
  owner->Invoke(0.5, [&] { invoked = true; });
  engine->Frame();

  SceneObject& lids = gone->Object();
  SceneObject::Destroy(gone);
  engine->Frame();
  const bool left = lids.ActiveSelf();
  engine->RunFor(1.0);
  EXPECT_EQ(lids.ActiveSelf(), left);  // no step of the removed blink ran
  EXPECT_TRUE(called);
  EXPECT_TRUE(invoked);
  EXPECT_GE(Watch(other, 1.0).size(), 4u);
}

}  // namespace

namespace {

// A picture is never taken with her eyes shut: closed eyes open at once and
// the cycle goes on from there; open eyes are left alone.
TEST_F(BlinkTest, APictureOpensClosedEyes) {
  BlinkScript* b = AddBlink(false);
  engine->Frame();  // starts closed
  ASSERT_TRUE(b->Object().ActiveSelf());
  BlinkScript::OpenEveryEye();
  EXPECT_FALSE(b->Object().ActiveSelf());
  EXPECT_TRUE(b->isStart);
  std::vector<Span> spans = Watch(b, 0.5);
  ASSERT_GE(spans.size(), 2u);
  EXPECT_FALSE(spans[0].shown);
  EXPECT_NEAR(spans[0].seconds, 0.2, 1.5 / 60);  // a whole open time, then blinks on
  while (b->Object().ActiveSelf()) engine->Frame();
  const double since = Time::GameTime();
  BlinkScript::OpenEveryEye();  // already open: nothing changes
  EXPECT_FALSE(b->Object().ActiveSelf());
  while (!b->Object().ActiveSelf()) engine->Frame();
  EXPECT_LE(Time::GameTime() - since, 0.2 + 1.5 / 60);
}

}  // namespace
