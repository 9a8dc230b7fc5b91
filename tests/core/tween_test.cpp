/*
 * Checks tween behaviour by starting tweens and sequences on a transform or a component's value,
 * stepping the engine by frames or seconds, and comparing the result with a value worked out from
 * the curve. The fixture gives its tests one engine and two scene objects, so effects on one can
 * be told from effects on the other. Time moves when a test runs the engine, and the engine's
 * fixedStep sets how far a frame carries it. Callbacks count or log into locals, which shows what
 * ran and how often.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/anim/Ease.h"
#include "core/anim/Tween.h"
#include "core/scene/SceneObject.h"
#include "core/time/Time.h"
#include "core/util/Log.h"

using namespace core;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Members are built in this order: the engine, then the objects, then the references into them.
  // A test that destroys an object must not read its transform reference afterwards.
  Engine engine;
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  Transform& ta = a->GetTransform();
  Transform& tb = b->GetTransform();
  float X(const Transform& t) const { return t.LocalPosition().x; }
};

// ---- curves ---------------------------------------------------------------------

TEST(EaseTest, EndpointsAndKnownPoints) {
  // Walks the curves by number, which relies on the enumerators running without gaps from 0 to
  // InOutBounce. A curve placed after InOutBounce is not visited until this bound moves.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(EaseEvaluate(e, 0), 0) << EaseName(e);
    EXPECT_FLOAT_EQ(EaseEvaluate(e, 1), 1) << EaseName(e);
    EXPECT_FLOAT_EQ(EaseEvaluate(e, -3), 0) << EaseName(e);  // clamped
    EXPECT_FLOAT_EQ(EaseEvaluate(e, 7), 1) << EaseName(e);
  }
  struct Point { Ease ease; float t, v; };
  // InOutCubic at 0.25 is 4 * 0.25³ = 0.0625 and mirrors to 0.9375 at 0.75. InOutBounce at 0.25 is
  // half of InBounce at 0.5, 0.234375 / 2. The Back and OutElastic rows leave the 0..1 range, so
  // only the input may be clamped, not the result.
  const Point points[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (auto& p : points) EXPECT_NEAR(EaseEvaluate(p.ease, p.t), p.v, 1e-5) << EaseName(p.ease);
}

TEST(EaseTest, NamesFromDataFiles) {
  struct Case { const char* name; Ease ease; };
  const Case cases[] = {
      {"OutQuad", Ease::OutQuad},          {"outQuad", Ease::OutQuad},
      {"ease-out-quad", Ease::OutQuad},    {"linear", Ease::Linear},
      {"InOutBack", Ease::InOutBack},      {"ease-in-out-back", Ease::InOutBack},
      {"easeOutBounce", Ease::OutBounce},  {"ease-in-out-quintic", Ease::InOutQuint},
      {"ease-out elastic", Ease::OutElastic},
  };
  for (auto& c : cases) {
    Ease e = Ease::Linear;
    EXPECT_TRUE(EaseFromName(c.name, e)) << c.name;
    EXPECT_EQ(e, c.ease) << c.name;
  }
  LogCapture log;
  for (const char* bad : {"", "ease", "outquadx", "wobble"}) {
    // Starts from a curve that none of the bad names could mean, which shows that a failed lookup
    // leaves the caller's value alone.
    Ease e = Ease::InCirc;
    EXPECT_FALSE(EaseFromName(bad, e)) << bad;
    EXPECT_EQ(e, Ease::InCirc);
  }
  EXPECT_TRUE(log.Contains("wobble"));
}

// ---- single tweens ---------------------------------------------------------

TEST_F(TweenTest, ValueAtChosenFramesFollowsTheCurve) {
  struct Case { Ease ease; int frames; };
  const Case cases[] = {{Ease::OutQuad, 15}, {Ease::Linear, 30}, {Ease::InOutCubic, 20},
                        {Ease::OutBack, 45}, {Ease::OutElastic, 10}, {Ease::OutBounce, 59}};
  for (auto& c : cases) {
    ta.SetLocalPosition({10, 0, 0});
    int completions = 0;
    // One second is 60 frames here. For OutQuad, 15 frames give t = 0.25, an eased value of 1 -
    // 0.75² = 0.4375 and x = 10 + 43.75 = 53.75. The callback refers to this iteration's counter,
    // so the tween has to finish within the iteration.
    Tween t = Tweens::LocalMoveX(ta, 110, 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
    engine.RunFrames(c.frames);
    EXPECT_NEAR(t.Elapsed(), c.frames * engine.fixedStep, 1e-6) << EaseName(c.ease);
    float expected = 10.0f + (110.0f - 10.0f) * EaseEvaluate(c.ease, static_cast<float>(t.Elapsed() / 1.0));
    EXPECT_FLOAT_EQ(X(ta), expected) << EaseName(c.ease);
    EXPECT_TRUE(t.IsActive());
    engine.RunFrames(60 - c.frames);  // exactly one second in all
    EXPECT_TRUE(t.IsComplete()) << EaseName(c.ease);
    EXPECT_FLOAT_EQ(X(ta), 110);
    engine.RunFrames(2);
    EXPECT_EQ(completions, 1);
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// Starts a tween from inside a component's Update.
class Starter : public Component {
 public:
  bool go = false;
  Tween made;
  void Update() override {
    if (!go) return;
    go = false;
    made = Tweens::LocalMoveX(GetTransform(), 100, 1.0f).SetEase(Ease::Linear);
  }
};

TEST_F(TweenTest, FirstStepIsTheFrameAfterCreationAndStartValueIsReadAfterTheDelay) {
  auto* s = a->AddComponent<Starter>();
  engine.Frame();
  s->go = true;
  engine.Frame();  // created during this frame: not advanced yet
  EXPECT_FLOAT_EQ(X(ta), 0);
  EXPECT_DOUBLE_EQ(s->made.Elapsed(), 0);
  engine.Frame();
  EXPECT_NEAR(X(ta), 100 * engine.fixedStep, 1e-3);

  // The pose set during the delay is where the tween starts from.
  tb.SetLocalScale({1, 1, 1});
  // The runs below add up to 0.75 s, of which 0.5 s is delay, so the scale is halfway from 0 to 2.
  // A start value read at creation would give 1.5 instead of 1. Elapsed leaves the delay out.
  Tween t = Tweens::Scale(tb, 2.0f, 0.5f).SetDelay(0.5).SetEase(Ease::Linear);
  engine.RunFor(0.25);
  tb.SetLocalScale({0, 0, 0});
  engine.RunFor(0.5);  // 0.25 s into the scale
  EXPECT_NEAR(tb.LocalScale().x, 1.0f, 1e-3);
  EXPECT_NEAR(t.Elapsed(), 0.25, 1e-6);
}

TEST_F(TweenTest, LoopTypes) {
  // A loop lasts 1 s, so the whole part of `at` counts finished loops. Yoyo at 7.25 has seven
  // behind it and is on its way back, at 100 - 25 = 75. Incremental at 2.5 stands on two full
  // moves and a half, 250. Restart ends on 100, since no rewind follows the last loop.
  struct Case { LoopType type; int loops; double at; float expected; };
  // 0 -> 100 in 1 s, linear.
  const Case cases[] = {
      {LoopType::Yoyo, 2, 1.25, 75},       {LoopType::Yoyo, 2, 2.0, 0},
      {LoopType::Yoyo, 3, 2.5, 50},        {LoopType::Restart, 2, 1.25, 25},
      {LoopType::Restart, 2, 2.0, 100},    {LoopType::Incremental, 3, 2.5, 250},
      {LoopType::Incremental, 2, 2.0, 200}, {LoopType::Yoyo, -1, 7.25, 75},
  };
  engine.fixedStep = 0.05;
  for (auto& c : cases) {
    ta.SetLocalPosition({0, 0, 0});
    int completions = 0;
    Tween t = Tweens::LocalMoveX(ta, 100, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    t.OnComplete([&] { ++completions; });
    // Adding 0.5 rounds to the nearest frame; a quotient that falls just under 145 would otherwise
    // be cut to 144.
    engine.RunFrames(static_cast<int>(c.at / engine.fixedStep + 0.5));
    EXPECT_NEAR(X(ta), c.expected, 1e-3) << static_cast<int>(c.type) << " x" << c.loops << " @" << c.at;
    bool ends = c.loops > 0 && c.at >= c.loops - 1e-9;
    EXPECT_EQ(t.IsComplete(), ends);
    EXPECT_EQ(completions, ends ? 1 : 0);
    // Ends the cases still running, the endless Yoyo among them, before the next one starts a
    // tween on the same x.
    t.Kill();
  }
}

TEST_F(TweenTest, RelativeRotationTurnsTheWholeWay) {
  // The prize wheel: from 30 degrees, -1740 more lands on 90 (mod 360).
  ta.SetLocalRotation(30);
  // Relative makes -1740 a distance, so the end is 30 - 1740 = -1710, or 90 after adding five
  // turns. Halfway in time OutQuad has covered 0.75 of it, which is 30 - 1305 = -1275. Folding the
  // angle into one turn would lose the spins.
  Tween t = Tweens::LocalRotate(ta, -1740, 4.0f).SetRelative();
  engine.RunFor(2.0);
  EXPECT_LT(ta.LocalRotation(), -1000);  // OutQuad: three quarters of the way
  engine.RunFor(2.0);
  EXPECT_FLOAT_EQ(ta.LocalRotation(), -1710);
  EXPECT_TRUE(t.IsComplete());
}

// ---- sequences ------------------------------------------------------------------

TEST_F(TweenTest, SequenceWithJoinInsertAndCallbacks) {
  engine.fixedStep = 0.05;
  std::vector<std::string> events;
  auto at = [&](const char* what) {
    char when[16];
    std::snprintf(when, sizeof when, "@%.2f", Time::GameTime());
    events.push_back(what + std::string(when));
  };
  Sequence s = Tweens::NewSequence();
  // Append places a step at the current end, Join starts one together with the step appended
  // before it, and InsertCallback takes its own time. The moves fill 0 to 0.5 and 0.5 to 1, the
  // scale 0 to 0.25, so the length stays 1 s.
  s.Append(Tweens::LocalMoveX(ta, 100, 0.5f).SetEase(Ease::Linear))
      .Join(Tweens::Scale(ta, 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { at("scaled"); }))
      .Append(Tweens::LocalMoveX(ta, 0, 0.5f).SetEase(Ease::Linear))  // starts from 100, read then
      .AppendCallback([&] { at("end"); })
      .InsertCallback(0.25, [&] { at("quarter"); })
      .OnComplete([&] { at("done"); });
  EXPECT_NEAR(s.Duration(), 1.0, 1e-9);
  engine.RunFrames(5);  // 0.25 s
  EXPECT_NEAR(X(ta), 50, 1e-3);
  EXPECT_NEAR(ta.LocalScale().x, 2, 1e-5);
  engine.RunFrames(10);  // 0.75 s
  // Halfway through the way back. Had the second move read its start when it was appended, while x
  // was 0, x would stand at 0 here.
  EXPECT_NEAR(X(ta), 50, 1e-3);
  engine.RunFrames(5);
  EXPECT_NEAR(X(ta), 0, 1e-4);
  EXPECT_TRUE(s.IsComplete());
  // Two events share 0.25 s and two share 1 s, so the order within a frame is checked too: the
  // last callback comes before the sequence's own completion.
  EXPECT_EQ(events, (std::vector<std::string>{"scaled@0.25", "quarter@0.25", "end@1.00", "done@1.00"}));
  EXPECT_EQ(Tweens::ActiveCount(), 0u);

  // The timeline's own curve eases its children's time (the prize wheel's way).
  int frames = 0;
  tb.SetLocalRotation(0);
  Sequence wheel = Tweens::NewSequence();
  // Five frames are a quarter of the timeline. InOutCubic turns that into 0.0625, so the linear
  // child stands at 6.25 degrees, where an uneased timeline would give 25.
  wheel.Append(Tweens::LocalRotate(tb, 100, 1.0f).SetEase(Ease::Linear)).SetEase(Ease::InOutCubic);
  wheel.OnUpdate([&] { ++frames; });
  engine.RunFrames(5);
  EXPECT_NEAR(tb.LocalRotation(), 100 * EaseEvaluate(Ease::InOutCubic, 0.25f), 1e-3);
  EXPECT_EQ(frames, 5);

  // A child cannot join a second sequence or run on its own.
  Tween child = Tweens::LocalMoveX(tb, 10, 0.1f);
  Sequence one = Tweens::NewSequence();
  Sequence two = Tweens::NewSequence();
  // The first Append takes the child over, and it no longer counts as a tween of its own. The
  // second Append is refused with a log entry and leaves `two` empty.
  one.Append(child);
  LogCapture log;
  two.Append(child);
  EXPECT_NEAR(two.Duration(), 0, 1e-9);
  EXPECT_TRUE(log.Contains("in a sequence"));
  EXPECT_EQ(Tweens::ActiveCount(), 3u);  // wheel, one, two
}

TEST_F(TweenTest, SequenceLoopsRewindOrPlayBack) {
  engine.fixedStep = 0.05;
  // Restart: each loop starts from the pose the first one started from, and
  // later steps on the same value do not overwrite the early ones.
  int calls = 0;
  // A loop is 0.25 + 0.25 + 0.475 = 0.975 s, no whole number of frames. Frame 20 crosses into loop
  // 2 with 0.025 s left over, a tenth of the step from 1 to 2, hence 1.1. Dropping the remainder
  // would show 1, and not rewinding the scale 0.65.
  Sequence r = Tweens::NewSequence();
  r.Append(Tweens::Scale(ta, 2.0f, 0.25f).SetEase(Ease::Linear))
      .Append(Tweens::Scale(ta, 0.5f, 0.25f).SetEase(Ease::Linear))
      .AppendInterval(0.475)
      .InsertCallback(0, [&] { ++calls; })
      .SetLoops(2);
  engine.RunFrames(15);  // loop 1, in the interval
  EXPECT_NEAR(ta.LocalScale().x, 0.5f, 1e-4);
  engine.RunFrames(5);  // loop 2, 0.025 s into the first step
  EXPECT_NEAR(ta.LocalScale().x, 1.1f, 1e-4);
  EXPECT_EQ(calls, 2);
  engine.RunFrames(20);
  EXPECT_NEAR(ta.LocalScale().x, 0.5f, 1e-4);
  EXPECT_TRUE(r.IsComplete());

  // Yoyo forever with a rocking child, the advertisement button's way.
  tb.SetLocalRotation(0);
  Sequence y = Tweens::NewSequence();
  y.Append(Tweens::LocalRotate(tb, 20, 0.5f).SetEase(Ease::Linear)).SetLoops(-1, LoopType::Yoyo).SetRealTime();
  engine.RunFrames(15);  // 0.75 s: halfway back
  EXPECT_NEAR(tb.LocalRotation(), 10, 1e-3);
  engine.RunFrames(10);  // 1.25 s: halfway out again
  EXPECT_NEAR(tb.LocalRotation(), 10, 1e-3);
  engine.RunFrames(5);
  EXPECT_NEAR(tb.LocalRotation(), 20, 1e-3);
  EXPECT_TRUE(y.IsActive());
}

// ---- killing --------------------------------------------------------------------

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsAlone) {
  int doneA = 0, doneB = 0;
  Tween ma = Tweens::LocalMoveX(ta, 100, 1.0f).OnComplete([&] { ++doneA; });
  Tween sa = Tweens::Scale(ta, 3.0f, 1.0f);
  Tween mb = Tweens::LocalMoveX(tb, 100, 1.0f).OnComplete([&] { ++doneB; });
  // The sequence spans both objects and is given no target, so killing by `a` takes out only the
  // child that turns `a`. The rest runs on, and the sequence still counts as complete.
  Sequence mixed = Tweens::NewSequence();
  mixed.Append(Tweens::LocalRotate(ta, 90, 1.0f)).Join(Tweens::LocalRotate(tb, 90, 1.0f));
  engine.RunFor(0.5);
  float frozenX = X(ta), frozenRot = ta.LocalRotation();
  Tweens::Kill(a);
  EXPECT_FALSE(ma.IsActive());
  EXPECT_FALSE(sa.IsActive());
  EXPECT_TRUE(mb.IsActive());
  EXPECT_TRUE(mixed.IsActive());
  engine.RunFor(1.0);
  EXPECT_FLOAT_EQ(X(ta), frozenX);
  EXPECT_FLOAT_EQ(ta.LocalRotation(), frozenRot);
  EXPECT_FLOAT_EQ(X(tb), 100);
  EXPECT_FLOAT_EQ(tb.LocalRotation(), 90);
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(doneB, 1);
  EXPECT_TRUE(mixed.IsComplete());

  // With complete, the target's tweens jump to their end; others go on.
  Tween ma2 = Tweens::LocalMoveX(ta, -50, 1.0f).OnComplete([&] { ++doneA; });
  Tween mb2 = Tweens::LocalMoveX(tb, -50, 1.0f);
  engine.RunFor(0.25);
  Tweens::Kill(a, true);
  EXPECT_FLOAT_EQ(X(ta), -50);
  EXPECT_EQ(doneA, 1);
  EXPECT_TRUE(mb2.IsActive());
  Tweens::KillAll();
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

class Fader : public Component {
 public:
  float alpha = 1;
};

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
  auto* fader = b->AddComponent<Fader>();
  int completions = 0, sets = 0;
  Tween move = Tweens::LocalMoveX(ta, 100, 1.0f).OnComplete([&] { ++completions; });
  // Both lambdas hold a raw pointer to the component. Passing it as the target as well ties the
  // tween to its life: after the destruction the setter must not run, or it would write through a
  // dead pointer.
  Tween fade = Tweens::To(
      fader, [fader] { return fader->alpha; }, [fader, &sets](float v) { fader->alpha = v; ++sets; }, 0.0f, 1.0f);
  fade.OnComplete([&] { ++completions; });
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Scale(ta, 2.0f, 1.0f)).SetTarget(a).OnComplete([&] { ++completions; });
  engine.RunFor(0.5);
  SceneObject::Destroy(a);
  SceneObject::Destroy(fader);
  int setsBefore = sets;
  engine.RunFor(1.0);
  EXPECT_EQ(sets, setsBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(move.IsActive());
  // IsActive is false for a tween that was cut off and for one that finished; IsComplete tells the
  // two apart.
  EXPECT_FALSE(move.IsComplete());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  move.Kill(true);  // too late: no effect
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, RealTimeRunsWhileGameTimeIsFrozen) {
  Tween game = Tweens::LocalMoveX(ta, 100, 0.5f);
  Tween real = Tweens::LocalMoveX(tb, 100, 0.5f).SetRealTime();
  Sequence realSeq = Tweens::NewSequence();
  // The child is not set to real time itself; it takes its clock from the sequence that holds it.
  realSeq.Append(Tweens::Scale(tb, 2.0f, 0.5f)).SetRealTime();
  Time::SetTimeScale(0);
  engine.RunFor(1.0, true);
  EXPECT_FLOAT_EQ(X(ta), 0);
  EXPECT_TRUE(game.IsActive());
  EXPECT_FLOAT_EQ(X(tb), 100);
  EXPECT_TRUE(real.IsComplete());
  EXPECT_TRUE(realSeq.IsComplete());
  Time::SetTimeScale(1);
  engine.RunFor(0.5);
  EXPECT_TRUE(game.IsComplete());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  int completions = 0, calls = 0;
  Tween t = Tweens::AnchorMove(ta, {40, 80}, 1.0f).SetDelay(5).OnComplete([&] { ++completions; });
  engine.RunFor(0.5);  // still in its delay
  // Skips the 4.5 s of delay still to come as well as the move. The second Kill below finds the
  // tween finished and runs no second completion.
  t.Kill(true);
  EXPECT_EQ(ta.AnchoredPosition(), (Vector2{40, 80}));
  EXPECT_TRUE(t.IsComplete());
  t.Kill(true);
  EXPECT_EQ(completions, 1);

  // A sequence completed early runs the callbacks it had still to reach.
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Scale(tb, 0.0f, 1.0f)).AppendCallback([&] { ++calls; }).OnComplete([&] { ++completions; });
  engine.RunFor(0.3);
  s.Kill(true);
  EXPECT_FLOAT_EQ(tb.LocalScale().x, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completions, 2);

  // Plain Kill stops where it is.
  ta.SetLocalPosition({0, 0, 0});
  Tween m = Tweens::LocalMoveX(ta, 100, 1.0f).SetEase(Ease::Linear);
  engine.RunFor(0.5);
  m.Kill();
  engine.RunFor(1.0);
  EXPECT_NEAR(X(ta), 50, 1e-3);
  EXPECT_FALSE(m.IsComplete());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  int completions = 0, updates = 0;
  Tween other = Tweens::LocalMoveX(tb, 100, 1.0f);
  Tween spawned;
  Tween self = Tweens::LocalMoveX(ta, 10, 0.1f);
  // The lambda holds a copy of the handle, and a copy acts on the same tween. `mutable` is there
  // because by-value captures are otherwise const.
  self.OnComplete([&, self]() mutable {  // captures its own handle
    ++completions;
    other.Kill();
    self.Kill(true);  // already ending: no second completion
    spawned = Tweens::Scale(ta, 5.0f, 0.1f).OnComplete([&] { ++completions; });
  });
  Tween selfKiller = Tweens::LocalRotate(tb, 90, 1.0f);
  selfKiller.OnUpdate([&, selfKiller]() mutable {
    if (++updates == 3) selfKiller.Kill(true);
  });
  engine.RunFor(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(other.IsActive());
  EXPECT_TRUE(spawned.IsActive());
  EXPECT_FLOAT_EQ(tb.LocalRotation(), 90);
  EXPECT_TRUE(selfKiller.IsComplete());
  engine.RunFor(0.2);
  EXPECT_EQ(completions, 2);
  EXPECT_FLOAT_EQ(ta.LocalScale().x, 5);

  // A child of a sequence that completes itself from its own callback.
  int childDone = 0;
  Tween child = Tweens::LocalMoveX(ta, 5, 0.1f);
  // The child is already ending when it kills itself, so its completion must not run again. The
  // sequence then still has its interval to play, 0.3 s in all.
  child.OnComplete([&, child]() mutable { ++childDone; child.Kill(true); });
  Sequence holder = Tweens::NewSequence();
  holder.Append(child).AppendInterval(0.2);
  engine.RunFor(0.4);
  EXPECT_EQ(childDone, 1);
  EXPECT_TRUE(holder.IsComplete());

  // A callback inside a sequence that kills every tween, its own sequence included.
  Sequence s = Tweens::NewSequence();
  int after = 0;
  // KillAll runs from inside the sequence's own step at time 0. The update has to notice that the
  // sequence is gone and go no further, so the last callback never raises `after`.
  s.AppendCallback([&] { Tweens::KillAll(); }).Append(Tweens::LocalMoveX(ta, 0, 0.5f)).AppendCallback([&] { ++after; });
  Tween bystander = Tweens::LocalMoveX(tb, 0, 1.0f);
  engine.RunFor(1.0);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(bystander.IsActive());
  EXPECT_EQ(after, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenNoEngineTest, HandlesWithoutAnEngineDoNothing) {
  LogCapture log;
  Tween empty;
  empty.SetEase(Ease::InBack).SetLoops(3).Kill(true);
  EXPECT_FALSE(empty.IsActive());
  float v = 0;
  // With no engine to drive a tween, To logs the fact and returns an inactive handle. Kill(true)
  // on it must not call the setter, so v stays 0.
  Tween t = Tweens::To(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(log.Contains("no engine"));
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
