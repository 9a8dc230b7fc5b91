/*
 * Exercises events, routines, delayed calls and the clock. Event handlers live as long as a token
 * or an owning component, while routines and delayed calls belong to a component and move on only
 * when the engine runs frames. The tests therefore start something, run a number of frames or
 * seconds, and count what happened. Durations are set slightly past a multiple of the wait, as in
 * 1.01 for two waits of 0.5, so that rounding cannot lose the last one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Engine.h"
#include "core/scene/Event.h"
#include "core/scene/SceneObject.h"
#include "core/time/Routine.h"
#include "core/time/Time.h"

using namespace core;

namespace {

TEST(EventTest, SubscribeRaiseAndTokens) {
  Event<int> ev;
  int sum = 0;
  {
    Subscription s = ev.Subscribe([&](int v) { sum += v; });
    ev.Raise(2);
  }
  ev.Raise(5);  // token gone: no call
  EXPECT_EQ(sum, 2);
}

TEST(EventTest, ChangesDuringRaiseAreSafe) {
  Event<> ev;
  std::vector<int> calls;
  Subscription second;
  Subscription late;
  Subscription first = ev.Subscribe([&] {
    calls.push_back(1);
    second.Reset();  // unsubscribe a later handler mid-raise
    // A handler added during a raise is first called by the next one, so the calls are 1, then 1
    // and 3. The test for an active token keeps the second raise from adding it again.
    if (!late.Active()) late = ev.Subscribe([&] { calls.push_back(3); });
  });
  second = ev.Subscribe([&] { calls.push_back(2); });
  ev.Raise();
  EXPECT_EQ(calls, std::vector<int>({1}));
  calls.clear();
  ev.Raise();
  EXPECT_EQ(calls, std::vector<int>({1, 3}));
}

TEST(EventTest, OwnerBoundHandlerStopsWithOwner) {
  Engine engine;
  Event<> ev;
  int calls = 0;
  auto* o = SceneObject::Create("o");
  auto* c = o->AddComponent<Component>();
  // No token is kept: the component's life holds the handler. The second raise comes before any
  // frame, so the handler has to stop at the destroy call itself.
  ev.Subscribe(*c, [&] { ++calls; SceneObject::Destroy(o); });
  ev.Raise();
  ev.Raise();
  EXPECT_EQ(calls, 1);
  // A token outliving its event is harmless.
  Subscription s;
  {
    Event<> shortLived;
    s = shortLived.Subscribe([] {});
  }
  s.Reset();
}

class Ticker : public Component {
 public:
  int game = 0, real = 0, frames = 0;
  bool flag = false, reached = false;
  // Never returns by itself; it ends when its owner stops it, is deactivated or is destroyed.
  Routine GameLoop() { while (true) { co_await WaitSeconds(0.5); ++game; } }
  Routine RealLoop() { while (true) { co_await WaitRealSeconds(0.5); ++real; } }
  Routine Frames() { for (int i = 0; i < 3; ++i) { ++frames; co_await NextFrame(); } }
  Routine Until() { co_await WaitUntil{[this] { return flag; }}; reached = true; }
  // Stopping from inside does not cut off the running code at once; the routine is dropped at its
  // next wait, so the last increment is not reached.
  Routine StopsItself() { co_await NextFrame(); StopAllRoutines(); co_await NextFrame(); ++frames; }
};

TEST(RoutineTest, GameTimeStopsWithScaleZeroRealTimeGoesOn) {
  Engine engine;
  auto* t = SceneObject::Create("t")->AddComponent<Ticker>();
  t->StartRoutine(t->GameLoop());
  t->StartRoutine(t->RealLoop());
  engine.RunFor(1.01, true);
  EXPECT_EQ(t->game, 2);
  EXPECT_EQ(t->real, 2);
  // With the scale at 0 the game loop stays at 2 while the real one gets two more waits, from 2 to
  // 4.
  Time::SetTimeScale(0);
  engine.RunFor(1.01, true);
  EXPECT_EQ(t->game, 2);
  EXPECT_EQ(t->real, 4);
}

TEST(RoutineTest, NextFrameUntilAndStopping) {
  Engine engine;
  auto* obj = SceneObject::Create("t");
  auto* t = obj->AddComponent<Ticker>();
  t->StartRoutine(t->Frames());
  EXPECT_EQ(t->frames, 1);  // runs at once up to the first wait
  engine.RunFrames(5);
  EXPECT_EQ(t->frames, 3);

  t->StartRoutine(t->Until());
  engine.RunFrames(3);
  EXPECT_FALSE(t->reached);
  t->flag = true;
  engine.Frame();
  EXPECT_TRUE(t->reached);

  t->frames = 0;
  t->StartRoutine(t->StopsItself());
  engine.RunFrames(4);
  EXPECT_EQ(t->frames, 0);

  // Stopping one owner's routines leaves another's alone; deactivation stops them.
  auto* u = SceneObject::Create("u")->AddComponent<Ticker>();
  t->StartRoutine(t->GameLoop());
  u->StartRoutine(u->GameLoop());
  t->StopAllRoutines();
  engine.RunFor(0.51);
  EXPECT_EQ(t->game, 0);
  EXPECT_EQ(u->game, 1);
  u->Object().SetActive(false);
  engine.RunFor(1.0);
  EXPECT_EQ(u->game, 1);
  // Destroying the owner ends everything it had.
  u->Object().SetActive(true);
  u->StartRoutine(u->GameLoop());
  SceneObject::Destroy(&u->Object());
  engine.RunFor(1.0);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(RoutineTest, DelayedCallsOnBothClocks) {
  Engine engine;
  auto* c = SceneObject::Create("c")->AddComponent<Component>();
  auto* other = SceneObject::Create("d")->AddComponent<Component>();
  int once = 0, repeat = 0, real = 0, others = 0;
  c->Invoke(0.5, [&] { ++once; });
  CallHandle r = c->InvokeRepeating(0.25, 0.25, [&] { ++repeat; });
  c->Invoke(0.5, [&] { ++real; }, TimeKind::Real);
  other->Invoke(0.5, [&] { ++others; });
  Time::SetTimeScale(0);
  engine.RunFor(0.6, true);
  EXPECT_EQ(once, 0);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1);
  // Game time starts moving only here, so the repeating call fires at 0.25, 0.5, 0.75 and 1.0,
  // four times.
  engine.RunFor(1.01);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeat, 4);
  c->CancelInvoke(r);
  c->CancelAllInvokes();
  engine.RunFor(1.0);
  EXPECT_EQ(repeat, 4);
  EXPECT_EQ(others, 1);
}

TEST(TimeTest, FixedStepAndClockShift) {
  Engine engine;
  engine.RunFrames(60);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
  EXPECT_EQ(Time::FrameCount(), 60u);
  auto before = Time::Now();
  // Moves the wall clock an hour ahead; the tolerance of 5 seconds covers real time passing
  // between the two readings.
  Time::ShiftClock(3600);
  auto diff = std::chrono::duration<double>(Time::Now() - before).count();
  EXPECT_NEAR(diff, 3600, 5);
}

}  // namespace
