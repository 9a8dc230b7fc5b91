// The makeover screens' navigation: front menu, back navigation, the play
// navigator, the accessory and photo steps, the service view and the small
// widgets.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "core/platform/SdlPlatform.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"
#include "core/ui/Toggle.h"
#include "frontend/Activity7Script.h"
#include "frontend/Activity8.h"
#include "frontend/BackScript.h"
#include "frontend/GUIManager.h"
#include "frontend/InFoScript.h"
#include "frontend/MenuScript.h"
#include "frontend/MenuWidgets.h"
#include "services/MusicManager.h"
#include "shell/ExitPanel.h"
#include "support/PngSize.h"

using namespace core;

namespace {

// A file that cannot be opened gives an empty string, so a search in it finds nothing and the test
// fails in the ordinary way.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Width and height of a PNG file, or 0 x 0 when it is not one.
using support::PngSize;

}  // namespace

// Wires a navigator by hand instead of loading its template, so the tests depend only on the
// objects made here: three activities, the accessory step, the leave dialog and the two arrows.
// Toggles stay unset unless a test adds them.
class NavigatorTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    auto* root = SceneObject::Create("Nav");
    nav = root->AddComponent<frontend::GUIManager>();
    for (int i = 0; i < 3; ++i) {
      // Only the first activity starts active, which matches the navigator standing at index 0.
      activities.push_back(SceneObject::Create("Activity" + std::to_string(i), root, i == 0));
      nav->Activities.emplace_back(activities.back());
    }
    nav->Activity7.Reset(SceneObject::Create("Activity7", root, false));
    nav->BackToMenudialog.Reset(SceneObject::Create("Dialog", root, false));
    nav->Left.Reset(SceneObject::Create("Left", root)->AddComponent<Button>());
    nav->Right.Reset(SceneObject::Create("Right", root)->AddComponent<Button>());
    // On the first page there is nothing to the left, so the arrow starts off; paging forward has
    // to switch it on.
    nav->Left->interactable = false;
  }
  // Gives each activity's own active flag in page order, so {false, false, true} means that the
  // third page alone is shown.
  std::vector<bool> Shown() {
    std::vector<bool> out;
    for (auto* a : activities) out.push_back(a->ActiveSelf());
    return out;
  }
  frontend::GUIManager* nav = nullptr;
  std::vector<SceneObject*> activities;
};

// Walks the index 0, 1, 2, is refused at 2, then goes back 1, 0 and is refused at 0. At either end
// the matching arrow must be off and the other one on.
TEST_F(NavigatorTest, PagesThroughTheActivitiesWithinTheirEnds) {
  nav->NextActivity();
  nav->NextActivity();
  EXPECT_EQ(nav->ActivityIndex, 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(nav->Right->interactable);
  EXPECT_TRUE(nav->Left->interactable);
  // Taking the recorded lines also empties the record, so the next check sees only what the
  // following call sends.
  Sent();
  nav->NextActivity();  // at the end: only the placement
  EXPECT_EQ(nav->ActivityIndex, 2);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowNative|105"}));
  nav->PreviousActivity();
  nav->PreviousActivity();
  EXPECT_EQ(nav->ActivityIndex, 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(nav->Left->interactable);
  EXPECT_TRUE(nav->Right->interactable);
  nav->PreviousActivity();
  EXPECT_EQ(nav->ActivityIndex, 0);
}

// The accessory step takes the place of the current activity (from any of
// them), and Done does nothing once it is open or has led on to the photo
// step: nothing opens under the photo step.
TEST_F(NavigatorTest, AccessoryStepHidesTheCurrentActivityAndOpensOnce) {
  // Move to the second activity first, so hiding a fixed first page would not be enough to pass.
  nav->NextActivity();
  Sent();
  nav->GoToActivity7();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(nav->Activity7->ActiveSelf());
  EXPECT_FALSE(nav->Left->interactable);
  EXPECT_FALSE(nav->Right->interactable);
  // The index keeps the page that was left, although none of the activities is shown any more.
  EXPECT_EQ(nav->ActivityIndex, 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowNative|101"}));
  // Hiding the accessory step by hand stands for having moved on. The second call must still do
  // nothing, so the navigator cannot judge by whether Activity7 is active at that moment; it has
  // to remember that the step was opened.
  nav->Activity7->SetActive(false);  // on to the photo step
  nav->GoToActivity7();
  EXPECT_FALSE(nav->Activity7->ActiveSelf());
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(NavigatorTest, StartShowsTheStoredSwitchesAndTheBackKeyAsksBeforeLeaving) {
  // Only the sound switch is stored, as off. Music has no stored value here and must show as on.
  // Both toggles are set to the opposite beforehand, so each one has to be corrected by the
  // navigator.
  Preferences::SetInt("SoundVolume", 0);
  auto* sound = SceneObject::Create("Sound")->AddComponent<Toggle>();
  auto* music = SceneObject::Create("Music")->AddComponent<Toggle>();
  sound->SetIsOnWithoutNotify(true);
  music->SetIsOnWithoutNotify(false);
  nav->soundToggle.Reset(sound);
  nav->musicToggle.Reset(music);
  // The first frame runs the navigator's start, which sets the toggles, names the screen and logs
  // the event.
  engine.Frame();
  EXPECT_FALSE(sound->IsOn());
  EXPECT_TRUE(music->IsOn());
  EXPECT_EQ(services::SessionManager::currentScreen, "MainMenu");
  EXPECT_NE(ReadFile(dir / "events.log").find("Main Menu"), std::string::npos);

  // The back key works as a switch on the dialog: the first press opens it, the second closes it.
  Input::InjectBackKey();
  engine.Frame();
  EXPECT_TRUE(nav->BackToMenudialog->ActiveSelf());
  Input::InjectBackKey();  // again: not now
  engine.Frame();
  EXPECT_FALSE(nav->BackToMenudialog->ActiveSelf());
  nav->AskBackToMenu();  // the home button asks the same
  EXPECT_TRUE(nav->BackToMenudialog->ActiveSelf());
  nav->NotNow();
  EXPECT_FALSE(nav->BackToMenudialog->ActiveSelf());
  Sent();
  // The placement goes out during the call itself, but the scene changes only in the next frame.
  nav->GoToMainMenu();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowNative|106"}));
  engine.Frame();
  EXPECT_EQ(Scenes::Active().name, "Menu");
}

// A host without the maker's utility class: the back key takes the
// channel's exit flow instead of failing silently (the home screen's exit
// panel, the makeover menu's own exit dialog); the channel never answering
// falls back to the stored configuration.
TEST_F(FrontendTest, BackKeyWithoutTheMakersUtilityClassTakesTheChannelsExitFlow) {
  // Swallows every command, so no request ever gets a reply. The recorder wrapped around it still
  // notes what was sent, which lets the test see the request for the channel.
  struct PlainHost : host::HostApp {  // answers nothing, ships no helper class
    void Call(std::string_view, std::string_view) override {}
  };
  auto r = std::make_unique<host::RecordingHost>(std::make_unique<PlainHost>());
  // Take the plain pointer before the host is moved into InstallHost, since r is empty afterwards.
  rec = r.get();
  auto previous = host::InstallHost(std::move(r));
  Load("Menu");
  Input::InjectBackKey();
  engine.Frame();
  EXPECT_TRUE(SentContains(Sent(), "onChannelInfo|"));
  // Nobody answers the channel request, so the exit panel can come only through the fallback. The
  // run has to be long enough for that wait to end.
  engine.RunFor(1.2, true);
  auto* exitPanel = SceneObject::FindObjectOfType<shell::ExitPanel>();
  ASSERT_NE(exitPanel, nullptr);
  EXPECT_TRUE(exitPanel->Object().ActiveSelf());

  // The exit panel is left open on purpose and must survive this load, so that two things could
  // answer the next back key.
  Load("MainScene");
  auto* menu = SceneObject::FindObjectOfType<frontend::MenuScript>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->ExitDialog.Get(), nullptr);
  EXPECT_FALSE(menu->ExitDialog->ActiveSelf());
  // The exit panel still open above the front menu takes the key first.
  Input::InjectBackKey();
  engine.Frame();
  engine.RunFor(1.2, true);
  // The first press closes the panel and must not reach the menu below; only the second press,
  // with the panel gone, opens the menu's own dialog.
  EXPECT_EQ(SceneObject::FindObjectOfType<shell::ExitPanel>(), nullptr);
  EXPECT_FALSE(menu->ExitDialog->ActiveSelf());
  Input::InjectBackKey();
  engine.Frame();
  engine.RunFor(1.2, true);
  EXPECT_TRUE(menu->ExitDialog->ActiveSelf());
  // Put back the host that was installed before, as the replacement is meant for this test alone.
  host::InstallHost(std::move(previous));
}

// Calls the handlers one after another on the same menu, so each row starts from the state the
// rows before it left. GoToSelectionScreen has to stay last, because the checks after the loop
// expect the selection to be showing.
TEST_F(FrontendTest, FrontMenuHandlers) {
  Load("MainScene");
  auto* menu = SceneObject::FindObjectOfType<frontend::MenuScript>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->menuScreen && menu->selectionScreen && menu->ExitDialog && menu->LOGoutDialog);
  // Drop what loading the scene sent, so that the first row compares only its own command.
  Sent();
  struct Row {
    const char* handler;
    void (frontend::MenuScript::*call)();
    std::vector<std::string> sent;
    bool gated = false;  // a page outside the game: behind the grown-up gate
  };
  using M = frontend::MenuScript;
  for (const Row& r : {Row{"ShowExitDialog", &M::ShowExitDialog, {"ADShowNative|101"}},
                       Row{"ShowLogoutDialog", &M::ShowLogoutDialog, {"ADShowNative|101"}},
                       Row{"YesButtonClicked", &M::YesButtonClicked, {"ADShowQuit|"}},
                       Row{"BtnLogout", &M::BtnLogout, {"onLogout|"}},
                       Row{"BtnMoreGame", &M::BtnMoreGame, {"ADShowMoreExciting|"}, true},
                       Row{"BtnYscl", &M::BtnYscl, {"YinSiZhengCe|"}, true},
                       Row{"ButtonClickSound", &M::ButtonClickSound, {"ADShowNative|101"}},
                       Row{"ExitAndLogOff", &M::ExitAndLogOff, {"ADShowNative|106"}},
                       Row{"RateUs", &M::RateUs, {}},
                       Row{"GoToSelectionScreen", &M::GoToSelectionScreen, {"ADShowNative|110"}}}) {
    (menu->*r.call)();
    // For a gated row the handler alone must send nothing. BtnMoreGame, for example, sends
    // "ADShowMoreExciting|" only after PassGate has let the waiting action through.
    if (r.gated) {
      EXPECT_TRUE(Sent().empty()) << r.handler;
      EXPECT_TRUE(PassGate()) << r.handler;
    }
    EXPECT_EQ(Sent(), r.sent) << r.handler;
  }
  // The first two rows open the dialogs, and the later rows must have closed both by now.
  EXPECT_FALSE(menu->ExitDialog->ActiveSelf());
  EXPECT_FALSE(menu->LOGoutDialog->ActiveSelf());
  EXPECT_TRUE(menu->selectionScreen->ActiveSelf());
  EXPECT_FALSE(menu->menuScreen->ActiveSelf());

  // Back from the selection, by its back button.
  auto* back = SceneObject::FindObjectOfType<frontend::BackScript>();
  ASSERT_NE(back, nullptr);
  // Tap the real button in the scene instead of calling a handler, so its wiring is tested as
  // well.
  Tap(back->CharacterSelection->Find("BackBtn"));
  EXPECT_TRUE(menu->menuScreen->ActiveSelf());
  EXPECT_FALSE(menu->selectionScreen->ActiveSelf());
  EXPECT_NE(ReadFile(dir / "events.log").find("Back TO Main Menu"), std::string::npos);

  // The back key: an open question closes, the selection goes back to the
  // menu, and only on the menu does it ask the host's exit dialog.
  auto backKey = [&] {
    // Clear the record first, so a request from an earlier press cannot count for this one. A call
    // counts as asking only when it names a class, which tells the helper class call from a plain
    // host command.
    rec->Clear();
    Input::InjectBackKey();
    engine.Frame();
    bool asked = false;
    for (auto& c : rec->Commands()) asked |= c.command == "showExitDialog" && !c.className.empty();
    return asked;
  };
  // Each press depends on the state the one before left: the first closes the dialog, the second
  // leaves the selection, and the third finds the bare menu and asks the host.
  menu->ShowExitDialog();
  EXPECT_FALSE(backKey());
  EXPECT_FALSE(menu->ExitDialog->ActiveSelf());
  menu->GoToSelectionScreen();
  EXPECT_FALSE(backKey());
  EXPECT_TRUE(menu->menuScreen->ActiveSelf());
  EXPECT_FALSE(menu->selectionScreen->ActiveSelf());
  EXPECT_TRUE(backKey());
}

TEST_F(FrontendTest, ServiceViewFollowsTheChannel) {
  // The receiver takes in the callChannel messages, so it has to exist before the first one is
  // sent.
  MakeReceiver();
  Load("MainScene");
  auto* info = SceneObject::FindObjectOfType<frontend::InFoScript>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->SHOWLOG && info->YINSIcl && info->MOREGAME && info->EMAil && info->email && info->SHOWEX);
  SetLanguage("zh");
  // The flags are mixed so that a view showing or hiding everything would fail. The empty address
  // leaves just the label in the mail line.
  Host("callChannel", R"({"showLogout": false, "ysclBtn": true, "moreGames": false, "showMail": true, "mail": "", "showExit": false})");
  EXPECT_FALSE(info->SHOWLOG->ActiveSelf());
  EXPECT_TRUE(info->YINSIcl->ActiveSelf());
  EXPECT_FALSE(info->MOREGAME->ActiveSelf());
  EXPECT_TRUE(info->EMAil->ActiveSelf());
  EXPECT_EQ(info->email->text, "客服邮箱:");
  SetLanguage("en");
  EXPECT_EQ(frontend::InFoScript::MailLine("help@example.com"), "email:help@example.com");

  Sent();
  // What happens is decided by the channel's answer: showExit false quits through the host and
  // leaves SHOWEX closed, while true opens SHOWEX and sends a placement instead.
  info->ShowExit(true);
  Host("callChannel", R"({"showExit": false})");
  EXPECT_FALSE(info->SHOWEX->ActiveSelf());
  EXPECT_TRUE(SentContains(Sent(), "ADShowQuit|"));
  info->ShowExit(false);
  Host("callChannel", R"({"showExit": true})");
  EXPECT_TRUE(info->SHOWEX->ActiveSelf());
  EXPECT_TRUE(SentContains(Sent(), "ADShowNative|101"));
}

TEST_F(FrontendTest, PhotoStepSavesScreenshotAndShowsTheEndPanelAfterOneAndAHalfSeconds) {
  // Taking a screenshot needs a platform to draw on; headless gives one without a window.
  PlatformOptions screen;
  screen.headless = true;
  auto platform = SdlPlatform::Create(screen);
  ASSERT_NE(platform, nullptr);
  // Keep a plain pointer, because the engine takes ownership of the platform and the test still
  // has to call FinishScreenshots on it.
  SdlPlatform* sdl = platform.get();
  engine.SetPlatform(std::move(platform));

  auto* root = SceneObject::Create("Play");
  auto* accessories = SceneObject::Create("Activity7", root)->AddComponent<frontend::Activity7Script>();
  auto* photo = SceneObject::Create("Activity8", root, false)->AddComponent<frontend::Activity8>();
  photo->overPanel.Reset(SceneObject::Create("OverPanel", &photo->Object(), false));
  accessories->activity8.Reset(&photo->Object());
  accessories->Right.Reset(SceneObject::Create("Right", &accessories->Object())->AddComponent<Button>());
  // Moving on swaps the two steps: the photo step becomes active, the accessory step hides itself
  // and its arrow is switched off.
  accessories->NextActivity();
  EXPECT_TRUE(photo->Object().ActiveSelf());
  EXPECT_FALSE(accessories->Object().ActiveSelf());
  EXPECT_FALSE(accessories->Right->interactable);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TestADShowNative|103"}));

  // An earlier picture is replaced whole.
  std::ofstream(dir / "Screenshot.png") << "not a picture";
  photo->CaptureScreenshot();
  // 1.4 s is just short of the delay and the further 0.15 s brings it to 1.55 s, so the two checks
  // enclose the one and a half seconds.
  engine.RunFor(1.4);
  EXPECT_FALSE(photo->overPanel->ActiveSelf());
  engine.RunFor(0.15);
  EXPECT_TRUE(photo->overPanel->ActiveSelf());
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowNative|101"}));
  // Let the picture be finished before the file is read. PngSize gives 0 x 0 for anything that is
  // not a PNG, so the old text left in place would fail the size check.
  sdl->FinishScreenshots();
  EXPECT_EQ(PngSize(dir / "Screenshot.png"), (std::pair<int, int>{1080, 1920}));

  // With the clock frozen the end panel waits.
  photo->Off2s();
  Time::SetTimeScale(0);
  photo->CaptureScreenshot();
  // Three seconds of real time pass with the clock stopped, twice the delay, and the panel must
  // stay hidden. Once the clock runs again, 1.6 s are enough, so the delay counts game time.
  engine.RunFor(3, true);
  EXPECT_FALSE(photo->overPanel->ActiveSelf());
  Time::SetTimeScale(1);
  engine.RunFor(1.6);
  EXPECT_TRUE(photo->overPanel->ActiveSelf());
  sdl->FinishScreenshots();

  // Home through the loading panel, which then goes.
  Sent();
  photo->onclick();
  // Half a second in, the loading panel is still up and the scene has not changed; the menu must
  // be there within the following second.
  engine.RunFor(0.5, true);
  EXPECT_NE(Scenes::Active().name, "Menu");
  engine.RunFor(1, true);
  EXPECT_EQ(Scenes::Active().name, "Menu");
  EXPECT_TRUE(SentContains(Sent(), "ADShowNative|106"));
}

TEST_F(FrontendTest, SmallWidgets) {
  auto* glow = SceneObject::Create("Glow")->AddComponent<frontend::MenuGlowAnimation>();
  // 30 turns a minute are half a turn a second, so one second gives 180 degrees. The tolerance of
  // 3 degrees is a sixtieth of a second of turning.
  glow->rotationsPerMinute = 30;
  engine.RunFor(1);
  EXPECT_NEAR(glow->GetTransform().LocalRotation(), 180, 3);
  // With the clock stopped the glow must keep its angle, so it turns on game time.
  Time::SetTimeScale(0);
  engine.RunFor(1, true);
  EXPECT_NEAR(glow->GetTransform().LocalRotation(), 180, 3);
  Time::SetTimeScale(1);

  // A press and a release run their lists; empty lists do nothing.
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* b = SceneObject::Create("Button", canvas);
  b->GetTransform().SetLayout({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}});
  b->AddComponent<Image>();
  auto* gb = b->AddComponent<frontend::GameButton>();
  // Tap once before the lists have entries, to show that empty lists are harmless.
  Tap(b);
  std::vector<std::string> seen;
  // The callbacks hold seen by reference, so the button must not be tapped after seen is gone. One
  // tap gives exactly one press and one release, in that order.
  gb->onPointerDown.push_back([&] { seen.push_back("down"); });
  gb->onPointerUp.push_back([&] { seen.push_back("up"); });
  Tap(b);
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));

  SceneObject::Create("Watcher")->AddComponent<frontend::ShowExitAd>();
  // Run one frame before the key, so that the watcher has started when the press arrives.
  engine.Frame();
  Input::InjectBackKey();
  engine.Frame();
  bool asked = false;
  for (auto& c : rec->Commands()) asked |= c.command == "showExitDialog";
  EXPECT_TRUE(asked);
}
