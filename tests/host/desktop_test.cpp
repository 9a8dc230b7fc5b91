// The desktop host: what it shows, what it answers and what it leaves to a
// script.
#include <filesystem>
#include <fstream>

#include "HostFixture.h"
#include "core/platform/Input.h"
#include "core/script/Hooks.h"
#include "core/script/Recorder.h"
#include "core/script/Script.h"
#include "core/ui/EventSystem.h"
#include "core/time/Time.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "host/AdMediation.h"
#include "host/ClientIdeSystem.h"
#include "host/DesktopOverlay.h"
#include "host/Setup.h"

using host::ClientIdeSystem;
using host::DesktopHost;
using Screen = host::DesktopHost::Screen;

namespace {

// Plays the part of the player, or of a script, against the desktop host. A command or a
// CallStatic call puts a screen or toast into the host's state, the next frame shows it on the
// DesktopOverlay, and a button, the back key or elapsed time then closes it. A press changes the
// host's state at once, but an answer to the game travels as a message and is heard only after the
// engine has run again. UseDesktop replaces the installed host and leaves the receiver, with its
// stored configuration, in place.
class DesktopTest : public HostFixture {
 protected:
  // Replaces the content left by an earlier run. The stream is a temporary that closes at the end
  // of its statement, so the text is completely written before the path is returned.
  std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    auto dir = std::filesystem::path(MAKEOVER_BINARY_DIR) / "test_host_files";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  // Searches anew on each call, so no test keeps a pointer to an overlay that has gone.
  host::DesktopOverlay* Overlay() { return core::SceneObject::FindObjectOfType<host::DesktopOverlay>(); }
  std::vector<std::string> heard;
  void AskVideo(const char* tag) {
    ClientIdeSystem::Control("ADShowVideo", tag, [this](bool ok) { heard.push_back(ok ? "yes" : "no"); });
  }
};

TEST_F(DesktopTest, RewardedVideoIsWatchedToTheEndOrClosed) {
  struct Case {
    const char* what;
    double closeAfter;  // real seconds; < 0: never closed
    std::vector<std::string> heard;
  };
  // The video lasts 3 seconds. The first case lets 4 seconds pass and hears yes; the second closes
  // it after 2 and hears no.
  std::vector<Case> cases = {{"watched to the end", -1, {"yes"}}, {"closed early", 2, {"no"}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    DesktopHost* d = UseDesktop([](auto& o) { o.videoSeconds = 3; });
    MakeReceiver();
    heard.clear();
    core::Time::SetTimeScale(0);  // a lucky-bag panel froze the game: the video still plays
    AskVideo("Random props");
    engine.Frame();
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_TRUE(Overlay()->modal);
    EXPECT_TRUE(Overlay()->modal->ActiveSelf());
    // The title carries the remaining seconds, still the full 3 after the first frame.
    EXPECT_EQ(Overlay()->title->text, "Rewarded video 3");
    if (c.closeAfter >= 0) {
      engine.RunFor(c.closeAfter, true);
      EXPECT_TRUE(heard.empty());
      Overlay()->closeVideo->Press();
    }
    // In the closed case this runs past the moment at which the video would have ended, so a
    // second answer would show up in heard.
    engine.RunFor(4, true);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(d->GetState().screen, Screen::None);
    EXPECT_FALSE(Overlay()->modal->ActiveSelf());
    core::Time::SetTimeScale(1);
    // The next round makes its own receiver, which would remove itself as a duplicate if this one
    // still lived. The frame afterwards completes the destruction.
    core::SceneObject::Destroy(host::ClientIdeMessage::Instance.Get() ? &host::ClientIdeMessage::Instance->Object() : nullptr);
    engine.Frame();
  }
}

TEST_F(DesktopTest, SecondVideoRestartsTheCountdownAndOnlyItIsAnswered) {
  UseDesktop([](auto& o) { o.videoSeconds = 3; });
  MakeReceiver();
  int first = 0;
  ClientIdeSystem::Control("ADShowVideo", "unLock", [&](bool) { ++first; });
  engine.RunFor(2, true);
  AskVideo("unLock");
  // Four seconds have passed since the first request but only two since the second, so the
  // restarted countdown still has one second to go. The next 1.5 seconds end it, and the answer
  // goes to the callback that replaced the first.
  engine.RunFor(2, true);
  EXPECT_TRUE(heard.empty());
  engine.RunFor(1.5, true);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(heard, std::vector<std::string>{"yes"});
}

TEST_F(DesktopTest, AnswersChannelFromItsFileAndPrivacyText) {
  auto file = WriteFile("channel.json", R"({"channelName":"google","mail":"help@x.org","showExit":true})");
  UseDesktop([&](auto& o) { o.channelFile = file; });
  auto* r = MakeReceiver();
  std::vector<std::string> got;
  ClientIdeSystem::Control("onChannelInfo", [&](host::ChannelObj c) { got.push_back(c.mail); });
  engine.Frame();
  EXPECT_EQ(got, std::vector<std::string>{"help@x.org"});
  EXPECT_EQ(r->initChannel, host::Channel::google);

  // The receiver still holds the configuration of the file above, which is why the same mail
  // address comes back with "again" before it.
  UseDesktop([&](auto& o) { o.channelFile = file.parent_path() / "missing.json"; });
  ClientIdeSystem::Control("onChannelInfo", [&](host::ChannelObj c) { got.push_back("again " + c.mail); });
  engine.Frame();  // no file: answered with what the receiver holds
  EXPECT_EQ(got.back(), "again help@x.org");

  UseDesktop();  // the default file in the assets
  ClientIdeSystem::Control("onChannelInfo", [&](host::ChannelObj c) { got.push_back(c.mail); });
  std::string privacy;
  ClientIdeSystem::Control("YinSiZhengCeVal", [&](std::string t) { privacy = t; });
  engine.Frame();
  EXPECT_EQ(got.back(), "support@example.com");
  EXPECT_NE(privacy.find("personal details"), std::string::npos);
}

TEST_F(DesktopTest, ExitAndLogoutEndTheProgramOnlyAfterConfirmation) {
  int quits = 0;
  // Counts the requests to end the program in place of ending it.
  DesktopHost* d = UseDesktop([&](auto& o) { o.quit = [&] { ++quits; }; });
  struct Case {
    std::function<void()> ask;
    bool yes;
    // A running total over all cases, not the change made by this one.
    int quitsAfter;
  };
  std::vector<Case> cases = {
      {[] { ClientIdeSystem::Control("ADShowQuit"); }, false, 0},
      {[] { ClientIdeSystem::Control("ADShowQuit"); }, true, 1},
      {[] { ClientIdeSystem::Control("onLogout"); }, true, 2},
      {[d] { d->CallStatic("com.velm.consolivelmutils.Utills", "showExitDialog", {}); }, true, 3},
  };
  for (auto& c : cases) {
    c.ask();
    engine.Frame();
    EXPECT_NE(d->GetState().screen, Screen::None);
    // Showing the question must not quit yet. For the second case quitsAfter is 1, so 0 is
    // expected before the press and 1 after it.
    EXPECT_EQ(quits, c.quitsAfter - (c.yes ? 1 : 0));
    (c.yes ? Overlay()->yes : Overlay()->no)->Press();
    EXPECT_EQ(quits, c.quitsAfter);
    EXPECT_EQ(d->GetState().screen, Screen::None);
  }
  // CallStatic returns false both for a class it does not know and for an unknown method of the
  // class it does know.
  EXPECT_FALSE(d->CallStatic("com.other.Utils", "showToast", {"x"}));
  EXPECT_FALSE(d->CallStatic("com.velm.consolivelmutils.Utills", "noSuchMethod", {}));
}

TEST_F(DesktopTest, NoticesQueueAsToastsAndStandInsShow) {
  DesktopHost* d = UseDesktop([](auto& o) { o.toastSeconds = o.nativeSeconds = 1; });
  // Both notices go into one queue, whether sent as a command or as a static call. At one second
  // each, "first" is up at once, "second" follows after the first second, and the extra 0.1 below
  // goes just past its end.
  ClientIdeSystem::Control("ADShowAlert", "first");
  d->CallStatic("com.velm.consolivelmutils.Utills", "showToast", {"second"});
  ClientIdeSystem::Control("ADShowNative", "101");
  engine.Frame();
  EXPECT_EQ(Overlay()->toastText->text, "first");
  EXPECT_TRUE(Overlay()->native->ActiveSelf());
  engine.RunFor(1, true);
  EXPECT_EQ(Overlay()->toastText->text, "second");
  EXPECT_FALSE(Overlay()->native->ActiveSelf());
  engine.RunFor(1.1, true);
  EXPECT_FALSE(Overlay()->toast->ActiveSelf());

  ClientIdeSystem::Control("TestADInterstitial");
  engine.Frame();
  EXPECT_EQ(d->GetState().screen, Screen::Interstitial);
  Overlay()->closeScreen->Press();
  // Sent straight to the host and not through AdShow, so the page opens without waiting at the
  // outside guard.
  ClientIdeSystem::Control("YinSiZhengCe");
  engine.Frame();
  EXPECT_EQ(d->GetState().screen, Screen::Privacy);
  EXPECT_NE(Overlay()->body->text.find("personal details"), std::string::npos);
}

TEST_F(DesktopTest, ScreensStackAndTheBackKeyClosesTheTopOneFirst) {
  int quits = 0;
  DesktopHost* d = UseDesktop([&](auto& o) { o.quit = [&] { ++quits; }; });
  MakeReceiver();
  // The menu's back key: the host's exit question, then an interstitial over it.
  d->CallStatic("com.velm.consolivelmutils.Utills", "showExitDialog", {});
  // Covers the exit question without answering it. The question has to come back with its text and
  // buttons once this screen is closed.
  d->ShowInterstitial("ad");
  engine.Frame();
  EXPECT_EQ(d->GetState().screen, Screen::Interstitial);
  // Injects one key press and reports whether the game still sees it after the host had its turn.
  // The second frame lets the press pass, so the next call begins without it.
  auto back = [&] {
    core::Input::InjectBackKey();
    engine.Frame();
    bool gameSaw = core::Input::BackKeyDown();
    engine.Frame();
    return gameSaw;
  };
  EXPECT_FALSE(back());  // the host took it
  EXPECT_EQ(d->GetState().screen, Screen::ConfirmQuit);
  EXPECT_TRUE(Overlay()->yes->Object().ActiveSelf());
  EXPECT_EQ(Overlay()->body->text, "Do you want to leave the game?");
  // The question goes away with quits still 0, so the back key has the same effect as the No
  // button.
  EXPECT_FALSE(back());  // the question answers no
  EXPECT_EQ(d->GetState().screen, Screen::None);
  EXPECT_FALSE(Overlay()->modal->ActiveSelf());
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(back());  // nothing of the host's is up: the game gets it

  // A video over the privacy text: back closes the video early, the text stays.
  ClientIdeSystem::Control("YinSiZhengCe");
  // The video lies over the privacy page, so the back key reaches the video first and is heard by
  // the game as a refusal.
  AskVideo("unLock");
  engine.Frame();
  EXPECT_EQ(d->GetState().screen, Screen::Video);
  EXPECT_FALSE(back());
  EXPECT_EQ(heard, std::vector<std::string>{"no"});
  EXPECT_EQ(d->GetState().screen, Screen::Privacy);
  EXPECT_NE(Overlay()->body->text.find("personal details"), std::string::npos);
  Overlay()->closeScreen->Press();
  EXPECT_EQ(d->GetState().screen, Screen::None);
}

TEST_F(DesktopTest, ARecordingKeepsWhatAScriptedHostAlsoShowsAndLeavesTheRestToHostLines) {
  // Taps in this test are injected pointer events rather than Press() calls, and the event system
  // turns them into button presses.
  engine.AddSystem<core::EventSystem>();
  // Long enough that the video cannot end by itself during the test; only the back key closes it.
  DesktopHost* d = UseDesktop([](auto& o) { o.videoSeconds = 30; });
  MakeReceiver();
  auto file = std::filesystem::path(MAKEOVER_BINARY_DIR) / "test_host_files" / "recorded.txt";
  std::filesystem::create_directories(file.parent_path());
  std::string error;
  ASSERT_TRUE(core::ScriptRecorder::Start(file, {}, error)) << error;
  // Taps the button's own point on the screen. Press and release fall in separate frames, so both
  // are seen, and the recorder can note the tap as a player's input.
  auto tapOn = [&](const core::Ref<core::Button>& b) {
    core::Vector2 at = core::ScriptTargets::ScreenPoint(b->Object());
    core::Input::InjectPointer(0, core::PointerPhase::Began, at);
    engine.Frame();
    core::Input::InjectPointer(0, core::PointerPhase::Ended, at);
    engine.Frame();
  };
  // A video only a player gets: closed with the back key. The key is the
  // host's; the replay hears the outcome as a host line.
  AskVideo("unLock");
  engine.Frame();
  ASSERT_EQ(d->GetState().screen, Screen::Video);
  core::Input::InjectBackKey();
  engine.RunFor(0.2, true);
  EXPECT_EQ(heard, std::vector<std::string>{"no"});
  // The exit question, also a player's only: its No button is the host's.
  d->CallStatic("com.velm.consolivelmutils.Utills", "showExitDialog", {});
  engine.Frame();
  ASSERT_EQ(d->GetState().screen, Screen::ConfirmQuit);
  tapOn(Overlay()->no);
  EXPECT_EQ(d->GetState().screen, Screen::None);
  // The mediation's interstitial shows in a scripted run too: played as it was.
  d->ShowInterstitial("ad");
  engine.Frame();
  tapOn(Overlay()->closeScreen);
  EXPECT_EQ(d->GetState().screen, Screen::None);
  d->ShowInterstitial("ad");
  engine.Frame();
  core::Input::InjectBackKey();
  engine.RunFor(0.2, true);
  // Ends the recording before the file is read back.
  core::ScriptRecorder::Finish(nullptr);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A scripted host opens neither the video nor the exit question, so replayed input for them
  // would hit the game instead. The video's outcome is therefore written as a message line, and
  // the tap on No is left out.
  EXPECT_NE(text.find("host callFail closed\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("DesktopOverlay.no"), std::string::npos) << text;
  EXPECT_NE(text.find("tap DesktopOverlay.closeScreen\n"), std::string::npos) << text;
  // The first and the last position agree only if the line does not occur twice, so the key that
  // closed the video was not recorded as well.
  EXPECT_EQ(text.find("back\n"), text.rfind("back\n")) << text;  // one back: the interstitial's
  EXPECT_LT(text.find("tap DesktopOverlay.closeScreen"), text.find("back\n")) << text;
}

TEST_F(DesktopTest, ScriptedRunsLeavePlayerDecisionsToTheScript) {
  int quits = 0;
  DesktopHost* d = UseDesktop([&](auto& o) {
    o.scripted = o.luckyBagOperations = true;
    o.quit = [&] { ++quits; };
  });
  MakeReceiver();
  // The request is passed on and its callback stays parked, but no video opens. The commands below
  // likewise open no screen and end nothing.
  AskVideo("unLock");
  for (const char* c : {"TestADInterstitial", "ADShowQuit", "onLogout"}) ClientIdeSystem::Control(c);
  ClientIdeSystem::Control("onReqOperate", 2);
  d->CallStatic("com.velm.consolivelmutils.Utills", "showExitDialog", {});
  engine.RunFor(10, true);
  EXPECT_EQ(d->GetState().screen, Screen::None);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(quits, 0);
  // Takes the place of the host's own answer and reaches the callback that has been waiting since
  // the request.
  Host("callMsg", "ok");  // the script answers
  EXPECT_EQ(heard, std::vector<std::string>{"yes"});
}

TEST_F(DesktopTest, LuckyBagOperationsOnlyWhenAskedFor) {
  std::vector<std::string> made;
  host::JOperateFunction::SetTemplateLoader([&](std::string_view path, core::SceneObject* parent) {
    made.emplace_back(path);
    return core::SceneObject::Create("copy", parent);
  });
  MakeReceiver();
  auto* ops = core::SceneObject::Create("Ops")->AddComponent<host::JOperateFunction>();
  ops->LBR = "rain";
  ops->RP = "bag";
  UseDesktop();
  // With the default options the host does not react to this command, so no template is loaded.
  ClientIdeSystem::Control("onReqOperate", 1);
  engine.Frame();
  EXPECT_TRUE(made.empty());
  UseDesktop([](auto& o) { o.luckyBagOperations = true; });
  // The indexes 1 and 3 open "bag" and 2 opens "rain". Each needs a frame of its own before the
  // next, because the operation comes back as a message.
  for (int screen : {1, 2, 3}) {
    ClientIdeSystem::Control("onReqOperate", screen);
    engine.Frame();
  }
  EXPECT_EQ(made, (std::vector<std::string>{"bag", "rain", "bag"}));
}

TEST_F(DesktopTest, ProgramHostRecordsCommandsForScriptsAndItsLog) {
  host::ProgramHostOptions o;
  // Empties the log of an earlier run, so the first line read below belongs to this one.
  o.hostLog = WriteFile("host.log", "");
  o.scripted = true;
  // This sets up the program's own host, so the commands are read with TakeRecordedCommands() and
  // not with the fixture's Sent().
  ASSERT_TRUE(host::SetUpProgramHost(o));
  ClientIdeSystem::Control("ADShowNative", "101");
  ClientIdeSystem::Control("ADShowAlert", "hi");
  auto cmds = host::TakeRecordedCommands();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[1].command, "ADShowAlert");
  // Taking the commands also removes them from the record.
  EXPECT_TRUE(host::TakeRecordedCommands().empty());
  // The log is read while the host is still installed, so a command's line has to be in the file
  // by now and not only in a buffer.
  std::ifstream in(o.hostLog);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, host::CommandJsonLine(cmds[0]));
  ASSERT_NE(host::AdMediation::Current(), nullptr);
  EXPECT_EQ(host::AdMediation::Current()->SupportEmail(), "support@example.com");
  // The set-up also installed an ad mediation. The fixture's TearDown does not clear it, so the
  // test removes it here.
  host::AdMediation::Install(nullptr);
}

TEST_F(DesktopTest, ProgramStartConnectsScriptsToTheHost) {
  host::ProgramHostOptions o;
  o.scripted = true;
  o.hostLog = WriteFile("script-host.log", "");
  std::string error;
  ASSERT_TRUE(host::Start(o, error)) << error;
  // Made after the start, so that its onReady is recorded by the new host and comes first in the
  // list below.
  MakeReceiver();
  std::vector<bool> got;
  ClientIdeSystem::Control("ADShowVideo", "unLock", [&](bool ok) { got.push_back(ok); });
  engine.RunFor(10, true);  // a script's run: the host decides nothing
  EXPECT_TRUE(got.empty());
  // Goes through the core's script hooks instead of calling the host directly, which shows that
  // the start has connected the two. The message is still delivered only by the next frame.
  ASSERT_TRUE(core::HostHooks::DeliverMessage("callMsg", "ok"));
  engine.Frame();
  EXPECT_EQ(got, std::vector<bool>{true});
  auto cmds = core::HostHooks::Commands();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].name, "onReady");
  EXPECT_EQ(cmds[1].text, "unLock");

  // A channel file named at the start must exist, otherwise the start fails with a text that names
  // the option. A DesktopHost given a missing file directly carries on and answers with the stored
  // configuration.
  o.channelFile = "/no/such/channel.json";
  EXPECT_FALSE(host::Start(o, error));
  EXPECT_NE(error.find("--channel"), std::string::npos);
}

}  // namespace
