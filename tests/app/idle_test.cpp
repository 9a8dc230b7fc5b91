// A window draws only frames that show something new, and sleeps while
// nothing is due: the game's own main panel and makeover scene settle into
// frames that are never drawn again, and a tween, a routine, a blink and a
// finger each wake them.
#include <cmath>
#include <memory>

#include "core/anim/Tween.h"
#include "core/render/DrawList.h"
#include "core/render/FrameGate.h"
#include "core/script/Script.h"
#include "core/scene/SceneObject.h"
#include "core/time/Routine.h"
#include "core/ui/Canvas.h"
#include "shell/MainPanel.h"
#include "shell/ShellFixture.h"

namespace {

using core::Scenes;

// Moves its object a little once, after a wait.
class LateNudge : public core::Component {
 public:
  void Start() override { StartRoutine(Nudge()); }
  core::Routine Nudge() {
    co_await core::WaitSeconds{0.5};
    Object().GetTransform().SetLocalPosition(Object().GetTransform().LocalPosition() + core::Vector3{30, 0, 0});
  }
};

class Idle : public ShellFixture {
 protected:
  // One frame as a window runs it: true when it would be drawn.
  bool Frame() {
    engine.Frame();
    list.Clear();
    core::Canvas::BuildDrawList(list, {1080, 1920});
    if (!gate.Changed(list)) return false;
    gate.Remember(list);
    return true;
  }
  // Frames drawn out of `count`.
  int Drawn(int count) {
    int drawn = 0;
    for (int i = 0; i < count; ++i) drawn += Frame();
    return drawn;
  }
  // Enters a scene and lets it settle: its opening animations end.
  void Settle(const char* scene) {
    Scenes::LoadScene(scene);
    for (int i = 0; i < 60 * 4; ++i) Frame();
  }
  // Answers every channel request as the desktop host does: no swinging
  // advertisement icon, which never rests.
  void AnswerChannel() {
    for (const std::string& c : Sent())
      if (c.starts_with("onChannelInfo|")) Channel(true);
    Drawn(30);
  }
  bool Sleeps() { return engine.SecondsUntilDue() > 0.05; }

  core::DrawList list;
  core::FrameGate gate;
};

TEST_F(Idle, TheMainPanelDrawsNothingOnceSettledAndEachWakerDrawsAgain) {
  Settle("Menu");
  AnswerChannel();
  auto* main = ui().GetPanel<shell::MainPanel>();
  ASSERT_TRUE(main && main->playBtn);
  EXPECT_EQ(Drawn(120), 0);
  EXPECT_TRUE(Sleeps()) << engine.SecondsUntilDue();

  // A tween: busy and drawn while it plays, asleep after.
  core::Tweens::Scale(main->playBtn->Object().GetTransform(), 1.2f, 0.25f);
  EXPECT_EQ(engine.SecondsUntilDue(), 0);
  EXPECT_GE(Drawn(20), 10);
  Drawn(10);
  EXPECT_EQ(Drawn(60), 0);
  EXPECT_TRUE(Sleeps());

  // A routine: the loop may sleep until its wait ends, which then draws.
  auto* nudged = main->Object().AddComponent<LateNudge>();
  Frame();  // it starts
  double due = engine.SecondsUntilDue();
  EXPECT_GT(due, 0.4);
  EXPECT_LE(due, 0.5);
  EXPECT_EQ(Drawn(static_cast<int>(std::floor(due * 60)) - 1), 0);
  EXPECT_EQ(Drawn(3), 1);
  EXPECT_TRUE(Sleeps());
  core::SceneObject::Destroy(nudged);

  // A finger: busy while it is down; the press opens the settings panel.
  core::Script script;
  std::string error;
  ASSERT_TRUE(core::Script::Parse("press MainPanel.settingBtn\nrelease\nwaitreal 1\n", "idle", script, error)) << error;
  core::ScriptRunner runner(std::move(script));
  runner.Step();
  Frame();
  EXPECT_EQ(engine.SecondsUntilDue(), 0);  // held
  int drawn = 0;
  while (runner.Step() == core::ScriptRunner::Status::Running) drawn += Frame();
  EXPECT_GE(drawn, 1);
  AnswerChannel();  // the new panel asked too
  EXPECT_EQ(Drawn(60), 0);  // the panel is up and still
  EXPECT_TRUE(Sleeps());
}

TEST_F(Idle, TheMakeoverSleepsBetweenBlinks) {
  Settle("GamePlay");
  // Nothing moves but the eyes: every drawn frame is a blink, and the loop
  // may sleep until the next one is due.
  int blinks = 0;
  double slept = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    double due = engine.SecondsUntilDue();
    if (Frame()) {
      ++blinks;
      EXPECT_LT(due, 1.0 / 60 + 1e-6) << "drawn without being due";
    } else if (due > 0) {
      slept += 1.0 / 60;
    }
  }
  EXPECT_GE(blinks, 2);          // closed and open again, at least once
  EXPECT_LE(blinks, 12 * 2 * 2);  // no more than the blinks of 12 s
  EXPECT_GT(slept, 8.0);          // most of the time nothing was due
}

}  // namespace
