/*
 * Checks the text format for scripted play: parsing, finding targets, and running lines that tap,
 * drag, wait, compare and talk to a host layer. The fixture gives each test its own data folder,
 * reset global services and a live Demo scene. Run() parses a text, plays it through ScriptRunner
 * against the engine and returns the failure message, or an empty string, so most checks compare
 * exact messages. Where a limit counts real time or the test must act between steps, it calls
 * Step() itself and runs frames in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/data/DataFile.h"
#include "core/data/Registry.h"
#include "support/demo/DemoPanel.h"
#include "core/net/Http.h"
#include "core/platform/ImageFile.h"
#include "core/platform/Input.h"
#include "core/scene/SceneObject.h"
#include "core/script/Hooks.h"
#include "core/script/Script.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/ui/Canvas.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Handlers.h"
#include "core/ui/Text.h"
#include "net/LocalServer.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

// Feeds one bad script per case and expects parsing itself to refuse it, naming file, line and
// offending word before anything is played.
TEST(ScriptParse, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  std::vector<Case> cases = {
      {"tapp X", "s.txt:1: unknown command \"tapp\""},
      {"# fine\n\nwait", "s.txt:3: wait takes 1 argument, got 0"},
      {"wait soon", "s.txt:1: wait: \"soon\" is not a number of seconds"},
      {"wait -1", "s.txt:1: wait: \"-1\" is not a number of seconds"},
      {"waitfor Panel.x[ 3", "s.txt:1: waitfor: \"Panel.x[\" is not a target"},
      {"tap 1Panel", "s.txt:1: tap: \"1Panel\" is neither x,y nor a target"},
      {"move 1,2 -1", "s.txt:1: move: \"-1\" is not a number of seconds"},
      {"locate 3,4", "s.txt:1: locate: \"3,4\" is not a target"},
      {"drag 1,2 nowhere! 0.5", "s.txt:1: drag: \"nowhere!\" is neither x,y nor a target"},
      {"release now", "s.txt:1: release takes 0 arguments, got 1"},
      {"expect text Panel.label", "s.txt:1: expect text takes 2 arguments, got 1"},
      {"expect colour X", "s.txt:1: expect: unknown check \"colour\""},
      {"expect panel UI/Main", "s.txt:1: expect panel: \"UI/Main\" is not a type name"},
      {"expect hostcount once reportAdShow", "s.txt:1: expect hostcount: \"once\" is not a count"},
      {"expect apart Panel.a", "s.txt:1: expect apart takes 2 arguments, got 1"},
      {"hover", "s.txt:1: hover takes 1 argument, got 0"},
      {"pref A", "s.txt:1: pref takes 2 arguments, got 1"},
      {"expect fits", "s.txt:1: expect fits takes 1 argument, got 0"},
      {"log \"open", "s.txt:1: a quoted text is not closed"},
      {"log \"a\"b", "s.txt:1: a quoted text must be followed by a space"},
      {"host say\"hi\"", "s.txt:1: a quote inside a word"},
      {"outside touch/drag", "s.txt:1: outside: \"touch/drag\" is not an action name"},
      {"outside", "s.txt:1: outside takes 1 to 2 arguments, got 0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    Script s;
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, "s.txt", s, error));
    // rfind with position 0 is a prefix test, so a message may go on after the expected part, for
    // example with a list of valid choices.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(ScriptParse, QuotesCommentsAndBlankLines) {
  Script s;
  std::string error;
  ASSERT_TRUE(Script::Parse("# heading\r\n\n  expect text /A/b \"two words # not a comment\"  # a comment\n"
                            "host callMsg \"say \\\"hi\\\"\"\nexpect text X \"\"\ndrag 1.5,2 TurnPanel.items[3] 0.25",
                            "s.txt", s, error))
      << error;
  ASSERT_EQ(s.lines.size(), 4u);
  EXPECT_EQ(s.lines[0].number, 3);
  // A # inside quotes belongs to the word, while the one after the closing quote starts a comment
  // and leaves no word behind.
  EXPECT_EQ(s.lines[0].words, (std::vector<std::string>{"expect", "text", "/A/b", "two words # not a comment"}));
  EXPECT_EQ(s.lines[1].words, (std::vector<std::string>{"host", "callMsg", "say \"hi\""}));
  // An empty quoted text still counts as a word; dropping it would leave "expect text" one
  // argument short.
  EXPECT_EQ(s.lines[2].words.back(), "");
  EXPECT_EQ(s.lines[3].number, 6);
}

// A list of references, for Type.field[index] targets.
class ScriptProbe : public Component {
 public:
  static void Describe(TypeBuilder<ScriptProbe>& t);
  std::vector<Ref<SceneObject>> items;
  Ref<Text> label;
  // Registered although it refers to no object, so that a target naming it can be refused with its
  // own message.
  int count = 0;
};
// The strings given here are the names scripts use after the dot. A member left out of this list
// cannot be reached as Type.field, whatever it is called in C++.
void ScriptProbe::Describe(TypeBuilder<ScriptProbe>& t) {
  t.Field("items", &ScriptProbe::items);
  t.Field("label", &ScriptProbe::label);
  t.Field("count", &ScriptProbe::count);
}

// An engine with the probe and the format's demo panel.
struct ScriptProbeEngine : Engine {
  // Registration happens while the fixture is constructed, so both types are known before SetUp()
  // loads the Demo scene.
  ScriptProbeEngine() {
    Types().Add<ScriptProbe>();
    demo::Register(Types());
  }
};

// Counts clicks and drags that reach it through the event system.
class PointerProbe : public Component, public IPointerClickHandler, public IBeginDragHandler, public IDragHandler,
                     public IEndDragHandler {
 public:
  int clicks = 0, drags = 0, dragEnds = 0;
  // Position from the latest drag event, in the same screen coordinates that
  // ScriptTargets::ScreenPoint returns.
  Vector2 last;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override {
    ++drags;
    last = e.position;
  }
  void OnEndDrag(PointerEventData&) override { ++dragEnds; }
};

class ScriptRunTest : public ::testing::Test {
 protected:
  // The services set here are process-wide, so state from an earlier test has to be cleared before
  // the scene loads. The data folder comes first because Preferences opens a file in it; the last
  // frame makes Demo the active scene before the test body looks for its objects.
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder; the
    // removal below clears what an earlier process with the same id left.
    data = fs::temp_directory_path() / ("makeover_script_test_" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    DataFolder::SetOverride(data);
    Preferences::Open(data / "prefs.json");
    Resources::SetRoot(MAKEOVER_ASSETS_DIR);
    Templates::ClearCache();
    Input::Reset();
    HostHooks::Reset();
    engine.AddSystem<EventSystem>();
    // A fatal failure in SetUp() makes the framework skip the test body, which would otherwise use
    // a scene that never loaded.
    ASSERT_TRUE(SceneFiles::LoadSceneList());
    SceneFiles::InstallProvider();
    Scenes::LoadScene("Demo");
    engine.Frame();
  }
  // Hooks go first, since tests install lambdas that capture their own locals by reference, and
  // those locals are gone by now. Preferences is moved off prefs.json while the folder still
  // exists, and the folder is deleted last.
  void TearDown() override {
    HostHooks::Reset();
    Preferences::Open(data / "other.json");
    DataFolder::SetOverride({});
    fs::remove_all(data);
  }
  // Runs `text` headless; the failure message, or "" when it passed.
  std::string Run(const std::string& text, ScriptEnvironment env = {}) {
    Script s;
    std::string error;
    // The "parse: " prefix lets a test tell a script that was refused from one that failed while
    // playing.
    if (!Script::Parse(text, "t.txt", s, error)) return "parse: " + error;
    // A caller's own print function is kept; otherwise printed lines are collected in the fixture.
    if (!env.print) env.print = [this](std::string_view line) { printed.emplace_back(line); };
    ScriptRunner runner(std::move(s), env);
    auto status = runner.Run(engine, 100000);
    // Any status other than Failed comes back as an empty string.
    return status == ScriptRunner::Status::Failed ? runner.Message() : "";
  }

  ScriptProbeEngine engine;
  fs::path data;
  // Grows over all Run() calls of one test and is not cleared between them.
  std::vector<std::string> printed;
};

// A tap counts as one click, and so does a press followed by a release on the same button, which
// is why the label reaches 2.
TEST_F(ScriptRunTest, TapsDragsAndPressesGoThroughInput) {
  EXPECT_EQ(Run("tap DemoPanel.button\nexpect text DemoPanel.label \"Tapped 1\"\n"
                "press /Canvas/DemoPanel/Button\nrelease\nexpect text DemoPanel.label \"Tapped 2\"\n"),
            "");
  // A drag from the button does not click it, and moves over several frames.
  SceneObject* panel = Scenes::Active().Find("Canvas/DemoPanel");
  // Sits on the panel, the button's parent, so it records drags that start on the panel itself.
  auto* probe = panel->AddComponent<PointerProbe>();
  uint64_t before = Time::FrameCount();
  EXPECT_EQ(Run("drag DemoPanel 540,1500 0.5\n"), "");
  // Frames advance by 1/60 s, so a drag of 0.5 s takes at least 0.5 * 60 = 30 of them.
  EXPECT_GE(Time::FrameCount() - before, 30u);
  EXPECT_GT(probe->drags, 10);
  EXPECT_EQ(probe->dragEnds, 1);
  EXPECT_EQ(probe->last, Vector2(540, 1500));
  // Still the two taps from the first script: the drag added none.
  EXPECT_EQ(panel->GetComponent<demo::DemoPanel>()->taps, 2);
}

// A hovering mouse highlights without clicking; two targets are apart when
// their screen rectangles do not overlap; a text fits when it is not larger
// than its box; pref stores by the form of the value.
TEST_F(ScriptRunTest, HoverApartFitsAndPref) {
  auto* button = Scenes::Active().Find("Canvas/DemoPanel/Button")->GetComponent<Button>();
  ASSERT_TRUE(button);
  // The label still reads Hello, which shows that hovering did not press the button.
  EXPECT_EQ(Run("hover DemoPanel.button\nexpect text DemoPanel.label Hello"), "");
  EXPECT_TRUE(button->IsHighlighted());
  // Moving the pointer to another target is enough to end the button's highlight.
  EXPECT_EQ(Run("hover DemoPanel.label"), "");
  EXPECT_FALSE(button->IsHighlighted());
  EXPECT_EQ(Run("expect apart DemoPanel.button DemoPanel.label"), "");
  // The button lies inside the panel, so the two rectangles overlap and the check has to fail. The
  // coordinates in the message depend on layout, hence the prefix comparison.
  std::string inside = Run("expect apart /Canvas/DemoPanel DemoPanel.button");
  EXPECT_EQ(inside.rfind("t.txt:1: expected /Canvas/DemoPanel apart from DemoPanel.button, found (", 0), 0u) << inside;
  EXPECT_NE(inside.find("overlapping"), std::string::npos);

  EXPECT_EQ(Run("expect fits DemoPanel.label"), "");
  auto* label = Scenes::Active().Find("Canvas/DemoPanel/Label")->GetComponent<Text>();
  // 200 wide letters are too much for the label's box at its normal font size. With best fit on
  // and a minimum size of 1, the same text can shrink until it fits.
  label->text = std::string(200, 'W');
  EXPECT_EQ(Run("expect fits DemoPanel.label").rfind("t.txt:1: expected the text of DemoPanel.label to fit, found \"WWW", 0), 0u);
  label->bestFit = true;
  label->minFontSize = 1;
  EXPECT_EQ(Run("expect fits DemoPanel.label"), "");

  // The form of the value picks the stored type: 12 becomes an int, 0.5 a float and hello a
  // string, which the three typed getters confirm.
  EXPECT_EQ(Run("pref A 12\npref B 0.5\npref C hello\nexpect pref A 12\nexpect pref B 0.5\nexpect pref C hello"), "");
  EXPECT_EQ(Preferences::GetInt("A"), 12);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("B"), 0.5f);
  EXPECT_EQ(Preferences::GetString("C"), "hello");
}

TEST_F(ScriptRunTest, PositionsMovesAndTheHeldPointer) {
  // tap and press take positions as well as targets; release lifts where
  // the pointer is; moves follow a path, landing on each corner.
  SceneObject* panel = Scenes::Active().Find("Canvas/DemoPanel");
  auto* probe = panel->AddComponent<PointerProbe>();
  // The button's position is asked for rather than written down, so the test does not depend on
  // the layout of the Demo scene.
  Vector2 button = ScriptTargets::ScreenPoint(*Scenes::Active().Find("Canvas/DemoPanel/Button"));
  char tap[64];
  std::snprintf(tap, sizeof tap, "tap %g,%g\n", button.x, button.y);
  EXPECT_EQ(Run(std::string(tap) + "expect text DemoPanel.label \"Tapped 1\""), "");
  std::vector<Vector2> seen;
  // Collects the position of each pointer event as frames consume input. The lambda holds a
  // reference to the local seen, so the observer is removed again right after the run.
  Input::SetFrameObserver([&](const std::vector<PointerEvent>& events, bool) {
    for (auto& e : events) seen.push_back(e.position);
  });
  uint64_t before = Time::FrameCount();
  // The last move has no duration. It adds no frame of its own, and the release that follows
  // happens at its end point.
  EXPECT_EQ(Run("press DemoPanel\nmove 300,100 0.25\nmove 300,400 0.25\nmove 500,400\nrelease"), "");
  Input::SetFrameObserver(nullptr);
  // 0.25 s at 60 frames a second is 15 frames per timed move, so the total is 32.
  EXPECT_EQ(Time::FrameCount() - before, 1u + 15u + 15u + 1u);  // press, two timed moves, release
  // Exact equality is meant: a timed move must land on its end point, not merely pass close to it.
  EXPECT_NE(std::find(seen.begin(), seen.end(), Vector2(300, 100)), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), Vector2(300, 400)), seen.end());
  EXPECT_EQ(seen.back(), Vector2(500, 400));  // released where the pointer went
  EXPECT_EQ(probe->dragEnds, 1);
  EXPECT_EQ(probe->last, Vector2(500, 400));
  EXPECT_EQ(Run("locate DemoPanel.button"), "");
  char where[64];
  // locate prints its line with the coordinates added, rounded to one decimal place.
  std::snprintf(where, sizeof where, "locate DemoPanel.button %.1f,%.1f", button.x, button.y);
  EXPECT_EQ(printed.back(), where);
}

TEST_F(ScriptRunTest, WaitUntilHoldsAnyExpectationAsACondition) {
  SceneObject* canvas = Scenes::Active().Find("Canvas");
  auto* panel = canvas->Find("DemoPanel")->GetComponent<demo::DemoPanel>();
  // Sets the preference half a second into the script, about 30 frames, which is what the first
  // waituntil should take. The other two conditions hold already and pass without a noticeable
  // wait.
  panel->Invoke(0.5, [] { Preferences::SetInt("later", 3); });
  uint64_t before = Time::FrameCount();
  EXPECT_EQ(Run("waituntil pref later 3\nwaituntil scene Demo\nwaituntil panel DemoPanel"), "");
  EXPECT_NEAR(double(Time::FrameCount() - before), 30, 2);
  // No limit is given here, so the default of 10 s shows in the message, followed by the failure
  // text of the inner check.
  EXPECT_EQ(Run("waituntil nopanel DemoPanel"),
            "t.txt:1: waited 10 s: expected no live DemoPanel, found one at /Canvas/DemoPanel");
  Script s;
  std::string error;
  // The inner check is validated while parsing, so a misspelt one is refused at once instead of
  // waiting for its limit.
  EXPECT_FALSE(Script::Parse("waituntil colour X", "s.txt", s, error));
  EXPECT_EQ(error.rfind("s.txt:1: waituntil: unknown check \"colour\" (scene, ", 0), 0u) << error;
  // waithost: no host layer that knows its requests is a clear failure;
  // one that answers in time passes; one that never does names what waits.
  EXPECT_EQ(Run("waithost"), "t.txt:1: expected a host layer that knows its waiting requests, found none installed");
  // Counts down per query: the first three calls report one waiting request and later ones report
  // none, which stands for a host that answers after a while.
  int left = 3;
  HostHooks::SetWaitingRequests([&] {
    return left-- > 0 ? std::vector<std::string>{"onChannelInfo"} : std::vector<std::string>{};
  });
  EXPECT_EQ(Run("waithost 5"), "");
  HostHooks::SetWaitingRequests([] { return std::vector<std::string>{"onChannelInfo", "YinSiZhengCeVal"}; });
  Script s2;
  // Played step by step rather than through Run(), with engine frames in between until 0.2 s of
  // real time have gone by.
  ASSERT_TRUE(Script::Parse("waithost 0.2", "t.txt", s2, error));
  ScriptRunner runner(std::move(s2));
  while (runner.Step() == ScriptRunner::Status::Running) engine.Frame();  // the limit is wall-clock time
  // The requests still open are joined with commas in the order the hook returned them.
  EXPECT_EQ(runner.Message(),
            "t.txt:1: expected the host to answer within 0.2 s, found onChannelInfo, YinSiZhengCeVal still waiting");
}

TEST_F(ScriptRunTest, TargetsResolveOrSayWhy) {
  SceneObject* canvas = Scenes::Active().Find("Canvas");
  SceneObject* a = SceneObject::Create("A", canvas);
  SceneObject* b = SceneObject::Create("B", canvas, false);
  auto* probe = canvas->AddComponent<ScriptProbe>();
  // Index 0 is live, 1 is an empty reference and 2 an inactive object, which covers the three
  // outcomes of an indexed target.
  probe->items = {Ref<SceneObject>(a), Ref<SceneObject>(nullptr), Ref<SceneObject>(b)};
  std::string why;
  EXPECT_EQ(ScriptTargets::Find("/Canvas/A", why), a);
  EXPECT_EQ(ScriptTargets::Find("ScriptProbe", why), canvas);
  // A list target without an index means its first item.
  EXPECT_EQ(ScriptTargets::Find("ScriptProbe.items", why), a);
  // Finding a target does not require it to be active; commands such as tap check that themselves.
  EXPECT_EQ(ScriptTargets::Find("ScriptProbe.items[2]", why), b);
  // A field that refers to a component resolves to the object holding it.
  EXPECT_EQ(ScriptTargets::Find("DemoPanel.label", why), Scenes::Active().Find("Canvas/DemoPanel/Label"));
  // Pairs a target that cannot be resolved with the reason Find() must write to why. The whole
  // text is compared here, not just a prefix.
  struct Miss {
    const char* target;
    const char* why;
  };
  for (Miss m : std::vector<Miss>{{"/Canvas/Nope", "no object at /Canvas/Nope"},
                                  {"MainPanel", "no live MainPanel"},
                                  {"ScriptProbe.items[1]", "ScriptProbe.items[1] refers to nothing"},
                                  {"ScriptProbe.items[3]", "ScriptProbe.items has 3 item(s), no [3]"},
                                  {"ScriptProbe.count", "ScriptProbe.count does not refer to objects"},
                                  {"ScriptProbe.nothing", "ScriptProbe has no registered field nothing"}}) {
    SCOPED_TRACE(m.target);
    // Find() reports a miss by returning null. why is reused between cases and has to be
    // overwritten each time.
    EXPECT_EQ(ScriptTargets::Find(m.target, why), nullptr);
    EXPECT_EQ(why, m.why);
  }
  // Failures print the line, what was expected and what was found.
  EXPECT_EQ(Run("wait 0.1\nexpect active ScriptProbe.items[2]"),
            "t.txt:2: expected ScriptProbe.items[2] active, found /Canvas/B inactive");
  EXPECT_EQ(Run("expect inactive /Canvas/A"), "t.txt:1: expected /Canvas/A inactive, found /Canvas/A active");
  EXPECT_EQ(Run("tap /Canvas/B"), "t.txt:1: tap /Canvas/B: expected an active target, found /Canvas/B inactive");
  EXPECT_EQ(Run("expect text ScriptProbe \"x\""), "t.txt:1: expected text \"x\" on ScriptProbe, found no Text on /Canvas");
  EXPECT_EQ(Run("expect scene Menu"), "t.txt:1: expected scene \"Menu\", found \"Demo\"");
  EXPECT_EQ(Run("expect panel MainPanel"), "t.txt:1: expected a live MainPanel, found none");
  EXPECT_EQ(Run("expect nopanel DemoPanel"), "t.txt:1: expected no live DemoPanel, found one at /Canvas/DemoPanel");
  // Needs a press earlier in the same script: the runner is new for each Run(), and this one has
  // no held pointer.
  EXPECT_EQ(Run("release"), "t.txt:1: expected a pointer held by press, found none");
}

TEST_F(ScriptRunTest, WaitsUseTheRightClock) {
  double game = Time::GameTime(), real = Time::RealTime();
  EXPECT_EQ(Run("wait 1"), "");
  // The tolerance is one and a half frames, because a wait can only end on a frame boundary.
  EXPECT_NEAR(Time::GameTime() - game, 1.0, 1.5 / 60);
  // Frozen game time: waitreal still runs, wait gives up instead of hanging.
  Time::SetTimeScale(0);
  real = Time::RealTime();
  EXPECT_EQ(Run("waitreal 0.5"), "");
  EXPECT_NEAR(Time::RealTime() - real, 0.5, 1.5 / 60);
  std::string frozen = Run("wait 1");
  EXPECT_EQ(frozen.rfind("t.txt:1: expected game time to pass, found it frozen", 0), 0u) << frozen;
  // The scale is global; left at zero it would freeze the invocation below and the tests that
  // follow.
  Time::SetTimeScale(1);
  // waitfor: an object that turns up later, and one that never does.
  SceneObject* canvas = Scenes::Active().Find("Canvas");
  auto* panel = canvas->Find("DemoPanel")->GetComponent<demo::DemoPanel>();
  // Creates the object after half a second of game time, well within the 2 s that waitfor is
  // given.
  panel->Invoke(0.5, [canvas] { SceneObject::Create("Late", canvas); });
  EXPECT_EQ(Run("waitfor /Canvas/Late 2\nexpect active /Canvas/Late"), "");
  EXPECT_EQ(Run("waitfor /Canvas/Never 0.25"),
            "t.txt:1: expected /Canvas/Never to exist and be active within 0.25 s, found no object at /Canvas/Never");
  // The shift is compared before and after, so the test holds even if an earlier one moved the
  // clock. 86400 seconds are one day.
  double shift = Time::ClockShift();
  EXPECT_EQ(Run("clock 86400"), "");
  EXPECT_DOUBLE_EQ(Time::ClockShift() - shift, 86400);
}

// outside: asks the driver, waits for its word (not one from before the
// line), frames keep real time meanwhile, and no word fails the line.
TEST_F(ScriptRunTest, OutsideWaitsForTheDriver) {
  // Sent before the script asks, so the first Step() must still wait. If old answers counted, a
  // line could pass before the driver had done anything.
  ScriptRunner::OutsideDone("touch-drag");  // stale: nobody asked yet
  Script s;
  std::string error;
  ASSERT_TRUE(Script::Parse("log before\noutside touch-drag 5\nlog after", "t.txt", s, error));
  // print is supplied here because Run() is not used; the request to the driver goes out as a
  // printed line.
  ScriptRunner runner(std::move(s), {.print = [this](std::string_view line) { printed.emplace_back(line); }});
  // One Step() plays the log line, prints the request and then stops at the outside line, which
  // stays unfinished.
  EXPECT_EQ(runner.Step(), ScriptRunner::Status::Running);
  EXPECT_TRUE(runner.WaitsForOutside());
  engine.Frame();
  EXPECT_EQ(runner.Step(), ScriptRunner::Status::Running);
  // An answer under another name must not release the line.
  ScriptRunner::OutsideDone("something-else");
  EXPECT_EQ(runner.Step(), ScriptRunner::Status::Running);
  ScriptRunner::OutsideDone("touch-drag");
  // The matching answer lets the same Step() carry on through the last log line, so it returns
  // Done and not Running.
  EXPECT_EQ(runner.Step(), ScriptRunner::Status::Done);
  EXPECT_FALSE(runner.WaitsForOutside());
  EXPECT_EQ(printed, (std::vector<std::string>{"before", "outside touch-drag", "after"}));
  // No word: the line fails after its wall-clock limit, however many
  // frames run meanwhile.
  ASSERT_TRUE(Script::Parse("outside touch-drag 0.05", "t.txt", s, error));
  ScriptRunner alone(std::move(s), {.print = [](std::string_view) {}});
  // Caps the loop at 10 s, so a runner that never gave up would fail the message check below
  // instead of hanging the test.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (alone.Step() == ScriptRunner::Status::Running && std::chrono::steady_clock::now() < until) engine.Frame();
  EXPECT_EQ(alone.Message(), "t.txt:1: expected the driver outside to do touch-drag within 0.05 s, found it not done");
}

TEST_F(ScriptRunTest, PreferencesCompareByStoredType) {
  Preferences::SetInt("coins", 120);
  Preferences::SetFloat("volume", 0.5f);
  Preferences::SetString("lang", "zh");
  // Stored as a string on purpose: "007" matches 007 as text, but must not match 7 as a number
  // would.
  Preferences::SetString("digits", "007");
  EXPECT_EQ(Run("expect pref coins 120\nexpect pref volume 0.5\nexpect pref lang zh\nexpect pref digits 007"), "");
  EXPECT_EQ(Run("expect pref coins 12"), "t.txt:1: expected pref \"coins\" = 12, found 120 (a whole number)");
  // The stored type counts as well as the value, so a whole number 120 does not equal the written
  // 120.0.
  EXPECT_EQ(Run("expect pref coins 120.0"), "t.txt:1: expected pref \"coins\" = 120.0, found 120 (a whole number)");
  EXPECT_EQ(Run("expect pref volume 0.25"), "t.txt:1: expected pref \"volume\" = 0.25, found 0.5 (a number)");
  EXPECT_EQ(Run("expect pref digits 7"), "t.txt:1: expected pref \"digits\" = 7, found \"007\" (a text)");
  EXPECT_EQ(Run("expect pref gone 1"), "t.txt:1: expected pref \"gone\" = 1, found no such key");
}

TEST_F(ScriptRunTest, FilesScreenshotsAndLog) {
  std::vector<fs::path> shots;
  ScriptEnvironment env;
  // A fake capture that notes the path and writes a small file. An ofstream creates no folders, so
  // pics has to exist by the time the runner calls it.
  env.screenshot = [&](const fs::path& p) {
    shots.push_back(p);
    std::ofstream(p) << "png";
    return true;
  };
  EXPECT_EQ(Run("screenshot pics/a.png\nexpect file pics/a.png\nlog \"two words\" more", env), "");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0], data / "pics/a.png");
  // log joins its words with single spaces after the quotes are removed.
  EXPECT_EQ(printed, (std::vector<std::string>{"two words more"}));
  // Names that lead out of the data folder are refused, even though prefs.json one level up might
  // exist.
  EXPECT_EQ(Run("expect file ../prefs.json"),
            "t.txt:1: expected a file name inside the data folder, found \"../prefs.json\"");
  EXPECT_EQ(Run("expect file b.png").rfind("t.txt:1: expected file \"b.png\" in ", 0), 0u);
  // This run has no screenshot function in its environment, and the engine has no platform to
  // capture from.
  EXPECT_EQ(Run("screenshot x.png"), "t.txt:1: expected a screen to save, found none (no platform)");
  // quit ends the script there, as a success.
  EXPECT_EQ(Run("quit\nexpect scene Nowhere"), "");
}

// `expect file` first lets the pictures still being written finish, so a
// picture saved off the main thread can be checked right after the tap.
TEST_F(ScriptRunTest, ExpectFileWaitsForPicturesBeingWritten) {
  ScriptEnvironment env;
  int waits = 0;
  // The runner passes its limit in seconds and gets back whether the writers finished. The file
  // appears only during this call, so the line passes only if it looks for the file afterwards.
  env.finishWrites = [&](double seconds) {
    ++waits;
    EXPECT_EQ(seconds, 10.0);
    std::ofstream(data / "late.png") << "png";  // the writer finishes meanwhile
    return true;
  };
  EXPECT_EQ(Run("expect file late.png", env), "");
  EXPECT_EQ(waits, 1);
  // late.png exists from the first run, yet the line must fail: a writer that has not finished
  // means the folder's content cannot be relied on.
  env.finishWrites = [](double) { return false; };
  EXPECT_EQ(Run("expect file late.png", env),
            "t.txt:1: expected file \"late.png\", found pictures still being written after 10 s");
}

// Two pictures compared over a target's rectangle or a box inside it: the
// same, or differing somewhere; failures say where and how.
TEST_F(ScriptRunTest, PicturesCompareOverARegion) {
  // Writes an opaque white picture with one optional red pixel; a negative redX leaves it plain.
  // Being void, the lambda may use ASSERT_TRUE.
  auto write = [&](const char* name, int w, int h, int redX, int redY) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 255);
    if (redX >= 0) {
      // redY counts from the bottom while rows are stored from the top. For a height of 200 and
      // (150, 150) the row is 200 - 1 - 150 = 49, and the byte offset (49 * 200 + 150) * 4 =
      // 39800.
      size_t at = (static_cast<size_t>(h - 1 - redY) * w + redX) * 4;  // top row first
      rgba[at + 1] = rgba[at + 2] = 0;
    }
    ASSERT_TRUE(WritePngFile(data / name, rgba.data(), w, h));
  };
  write("a.png", 200, 200, -1, -1);
  write("b.png", 200, 200, 150, 150);
  write("small.png", 100, 100, -1, -1);
  SceneObject* box = SceneObject::Create("Box");
  LayoutRect& l = box->GetTransform().Layout();
  // With anchors and pivot at the bottom left, the box covers the 100x100 pixels from 0,0, as the
  // messages below repeat.
  l.anchorMin = l.anchorMax = l.pivot = {0, 0};
  l.sizeDelta = {100, 100};
  // The red pixel at 150,150 lies outside /Box, so the pictures agree there. The region
  // @100,100,60,60 reaches from 100 to 160 on both axes and contains it.
  EXPECT_EQ(Run("expect same a.png b.png /Box\nexpect differ a.png b.png /Box@100,100,60,60"), "");
  EXPECT_EQ(Run("expect same a.png b.png /Box@100,100,60,60"),
            "t.txt:1: expected a.png and b.png the same over /Box@100,100,60,60 (100,100 60x60 px), found 1 "
            "pixel(s) differing, the first at 150,150: #FFFFFFFF vs #FF0000FF");
  EXPECT_EQ(Run("expect differ a.png a.png /Box"),
            "t.txt:1: expected a.png and a.png to differ over /Box (0,0 100x100 px), found every pixel the same");
  EXPECT_EQ(Run("expect same a.png small.png /Box"),
            "t.txt:1: expected two pictures of one size, found 200x200 and 100x100");
  // The region is cut to the picture before comparing. Starting at 300 in a picture 200 wide,
  // nothing is left, so it is reported as 0x0 instead of passing as equal.
  EXPECT_EQ(Run("expect same a.png b.png /Box@300,300,10,10"),
            "t.txt:1: expected a region inside the pictures, found /Box@300,300,10,10 (300,300 0x0 px) outside them");
  EXPECT_EQ(Run("expect same a.png none.png /Box"),
            "t.txt:1: expected a picture \"none.png\" in the data folder, found none that opens");
  EXPECT_EQ(Run("expect same a.png b.png /Nope"), "t.txt:1: expected a region /Nope, found no object at /Nope");
  // A badly formed file name or region is caught while parsing, hence the "parse: " prefix; a
  // missing file or object shows up only when the line is played.
  EXPECT_EQ(Run("expect same a.png ../b.png /Box").rfind("parse: t.txt:1: expect same: \"../b.png\" is not a file", 0),
            0u);
  EXPECT_EQ(Run("expect differ a.png b.png DemoPanel@1,2,3").rfind(
                "parse: t.txt:1: expect differ: \"DemoPanel@1,2,3\" is not a region", 0),
            0u);
}

// A position can be a target moved by x,y units of the canvas it is on, so
// one script plays alike on every screen size.
TEST_F(ScriptRunTest, PositionsRelativeToATarget) {
  SceneObject* panel = Scenes::Active().Find("Canvas/DemoPanel");
  auto* probe = panel->AddComponent<PointerProbe>();
  const Vector2 centre = ScriptTargets::ScreenPoint(*panel);
  // Offsets are in canvas units and pointer positions in pixels. This factor converts between
  // them, so 100 units are 100 * k pixels.
  const float k = Canvas::Of(*panel)->ScaleFactor();
  EXPECT_EQ(Run("drag DemoPanel /Canvas/DemoPanel@100,-50 0.2"), "");
  EXPECT_EQ(probe->dragEnds, 1);
  EXPECT_LT(Vector2::Distance(probe->last, centre + Vector2{100 * k, -50 * k}), 0.01f);
  // Both ends may carry an offset, including negative and fractional ones; the drag must end at
  // the second.
  EXPECT_EQ(Run("drag DemoPanel@-20,30 DemoPanel@40,40.5 0.2"), "");
  EXPECT_LT(Vector2::Distance(probe->last, centre + Vector2{40 * k, 40.5f * k}), 0.01f);
  // Well formed but without an object, so it fails at play time. The x in the next script is no
  // number, which parsing already refuses.
  EXPECT_EQ(Run("drag /Canvas/Nope@1,2 1,2"), "t.txt:1: drag /Canvas/Nope@1,2: expected a target, found no object at /Canvas/Nope");
  EXPECT_EQ(Run("drag DemoPanel@x,2 1,2").rfind("parse: t.txt:1: drag: \"DemoPanel@x,2\" is neither", 0), 0u);
}

TEST_F(ScriptRunTest, HostMessagesAndCommandsThroughTheHooks) {
  EXPECT_EQ(Run("host callMsg hi"), "t.txt:1: expected a host layer to take the message, found none installed");
  std::vector<HostCommandRecord> sent;  // what the "host" received
  std::vector<std::pair<std::string, std::string>> delivered;
  // Name and text are copied into the posted call because it runs later, after these parameters
  // are gone.
  HostHooks::SetMessageHandler([&](std::string name, std::string text) {
    // As the host layer would: delivered between frames.
    Engine::Get().Post([&delivered, name, text] { delivered.emplace_back(name, text); });
  });
  // Hands over the whole list on each query. The runner has to remember how much of it earlier
  // checks have already seen.
  HostHooks::SetCommandLog([&] { return sent; });
  sent.push_back({"onReady", ""});  // before the script: not "since the last check"
  // A host line without a text delivers an empty one, as the second pair below shows.
  EXPECT_EQ(Run("host callMsg \"a b\"\nhost onAbPath"), "");
  EXPECT_EQ(delivered, (std::vector<std::pair<std::string, std::string>>{{"callMsg", "a b"}, {"onAbPath", ""}}));

  EXPECT_EQ(Run("expect hostcmd onReady"), "t.txt:1: expected host command onReady since the last check, found none");
  // Commands that arrive while the script plays.
  auto* panel = Scenes::Active().Find("Canvas/DemoPanel")->GetComponent<demo::DemoPanel>();
  // Runs during the first wait of 0.1 s, while the call at 0.15 s falls into the second wait.
  panel->Invoke(0.05, [&] {
    sent.push_back({"onReqOperate", "1"});
    sent.push_back({"ADShowVideo", "unLock"});
  });
  panel->Invoke(0.15, [&] { sent.push_back({"onReqOperate", "2"}); });
  // Each check looks only at what came since the previous one.
  EXPECT_EQ(Run("wait 0.1\nexpect hostcmd onReqOperate 1\nwait 0.1\nexpect hostcmd ADShowVideo unLock"),
            "t.txt:4: expected host command ADShowVideo \"unLock\" since the last check, found onReqOperate \"2\"");

  // Counting: exactly N since the previous check (0 passes when none came).
  panel->Invoke(0.05, [&] {
    sent.push_back({"reportAdClick", "a"});
    sent.push_back({"reportAdClick", "a"});
    sent.push_back({"reportAdClick", "b"});
  });
  // With a text given, just the two commands carrying "a" count. That check also uses up the one
  // with "b", so the count after it is 0.
  EXPECT_EQ(Run("wait 0.1\nexpect hostcount 2 reportAdClick a\nexpect hostcount 0 reportAdClick"), "");
  panel->Invoke(0.05, [&] { sent.push_back({"reportAdClick", "a"}); });
  // Without a text, commands of that name count whatever they carry. One arrived and two were
  // wanted, so the failure lists what came.
  EXPECT_EQ(Run("wait 0.1\nexpect hostcount 2 reportAdClick"),
            "t.txt:2: expected host command reportAdClick 2 time(s) since the last check, found 1 among: "
            "reportAdClick \"a\"");
}

// waitnet runs frames until the transfers end: a download that finishes is
// waited for, one that stalls fails the line after its wall-clock limit.
TEST_F(ScriptRunTest, WaitnetWaitsForTransfersAndGivesUpOnAStalledOne) {
  EXPECT_EQ(Run("waitnet"), "");  // nothing in flight
  testnet::LocalServer server;
  // A body of 200000 bytes gives waitnet a real transfer to wait for.
  server.Serve("/slow", std::string(200000, 'x'));
  ASSERT_TRUE(server.Start());
  // The returned handle is kept so the test can ask whether the transfer ended, and release it
  // before the server goes.
  auto done = Http::Get(server.Url("/slow"));
  EXPECT_EQ(Run("waitnet 5"), "");
  EXPECT_TRUE(done->Done());
  auto stalled = Http::Get(server.Url("/stall"));
  // The limit is real time, so frames that run quickly do not use it up early. The message gives
  // the number of transfers still open.
  EXPECT_EQ(Run("waitnet 0.3"), "t.txt:1: expected the network transfers to end within 0.3 s, found 1 still running");
  EXPECT_FALSE(stalled->Done());
  // Cancelled before the server goes (it is younger than the engine).
  done.reset();
  stalled.reset();
  // Gives the engine one more frame after both handles are released, while the server still
  // exists.
  engine.Frame();
}

}  // namespace
