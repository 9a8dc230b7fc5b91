// Play, the loading bar, the level panel, pause, win, lost and tips, through
// the game's own scenes.
#include "shell/ShellFixture.h"
#include "shell/BrawnPanel.h"
#include "shell/GamePanel.h"
#include "shell/LoadPanel.h"
#include "shell/LogoutPanel.h"
#include "shell/LostPanel.h"
#include "shell/MainPanel.h"
#include "shell/PausePanel.h"
#include "shell/TipsPanel.h"
#include "shell/WinPanel.h"

namespace {

using namespace shell;

// Adds two shortcuts that open a screen and step frames, so a test gets a panel that has already
// run. Both return plain pointers that dangle once the panel is destroyed; a test that outlasts
// its panel holds a core::Ref instead.
class Flow : public ShellFixture {
 protected:
  MainPanel* ShowMain() {
    MainPanel* p = ui().ShowPanel<MainPanel>();
    Frames(1);
    return p;
  }
  // Into the level scene the way play does it.
  GamePanel* EnterLevel() {
    // The panel is looked up only after the frames have run, because the scene change brings it
    // up. The lookup can come back empty, so assert on the result before reading its fields.
    core::Scenes::LoadScene("GameScene");
    Frames(3);
    return ui().GetPanel<GamePanel>();
  }
};

// A refused play leaves everything as it was: the menu stays up and active, no loading bar starts,
// and the stored count stays at 0 instead of dropping to -1.
TEST_F(Flow, PlayWithoutStaminaOpensTheStaminaPanel) {
  MainPanel* main = ShowMain();
  bm().Brawns(0);
  Tap(main->playBtn);
  EXPECT_TRUE(ui().GetPanel<BrawnPanel>());
  EXPECT_EQ(ui().GetPanel<MainPanel>(), main);
  EXPECT_TRUE(main->Object().ActiveSelf());
  EXPECT_FALSE(ui().GetPanel<LoadPanel>());
  EXPECT_EQ(core::Preferences::GetInt("Brawns"), 0);
}

TEST_F(Flow, PlaySpendsOnePointAndLoadsTheLevel) {
  MainPanel* main = ShowMain();
  bm().Brawns(1);
  main->ChangeBrawn();
  // Called only to empty the list of messages sent so far, so that the count after the tap covers
  // nothing but the tap.
  Sent();
  Tap(main->playBtn);
  EXPECT_EQ(core::Preferences::GetInt("Brawns"), 0);
  EXPECT_EQ(TextOf(main->brawns), "0/10");
  EXPECT_TRUE(main->brawnsTime->Object().ActiveSelf());
  EXPECT_FALSE(main->Object().ActiveSelf());  // hidden at once
  ASSERT_TRUE(ui().GetPanel<LoadPanel>());
  auto sent = Sent();
  EXPECT_EQ(Count(sent, "ADShowNative|102"), 1u);  // loading starts
  // The bar needs about one second. At 0.9 s the fixture's starting scene must still be active; at
  // 1.2 s the bar is full, and two more frames let the requested scene take over.
  Real(0.9);
  EXPECT_EQ(core::Scenes::Active().name, "Untitled");
  Real(0.3);
  Frames(2);
  EXPECT_EQ(core::Scenes::Active().name, "GameScene");
  EXPECT_FALSE(ui().GetPanel<MainPanel>());
  GamePanel* game = ui().GetPanel<GamePanel>();
  ASSERT_TRUE(game);
  EXPECT_EQ(TextOf(game->LevelName), "LV1");
  EXPECT_EQ(Count(Sent(), "ADShowNative|144"), 1u);  // loading finished
  // One second of game time later the host hears that play is on screen.
  engine.RunFor(1.1);
  EXPECT_EQ(Count(Sent(), "onReqOperate|2"), 1u);
}

TEST_F(Flow, LoadingBarIgnoresTheTimeScale) {
  // With the scale at 0 game time stands still, so a bar driven by it would never fill. The step
  // is still waiting at 0.95 s, has run at 1.15 s, and must not run again during the second after
  // that.
  core::Time::SetTimeScale(0);
  auto* load = ui().ShowPanel<LoadPanel>();
  int ran = 0;
  load->GoMain([&] { ++ran; });
  Real(0.95);
  EXPECT_EQ(ran, 0);
  Real(0.2);
  EXPECT_EQ(ran, 1);
  Real(1);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(ui().GetPanel<LoadPanel>());
}

TEST_F(Flow, LoadingBarWhoseRangeIsNotOneNeverRunsTheStep) {
  auto* load = ui().ShowPanel<LoadPanel>();
  // The step depends on the slider's maximum being 1: with 2 it has not run even after three
  // seconds, well past the usual one.
  load->slider->SetMaxValue(2);
  int ran = 0;
  load->GoMain([&] { ++ran; });
  Real(3);
  EXPECT_EQ(ran, 0);
}

TEST_F(Flow, LevelTitleInBothLanguages) {
  EXPECT_EQ(GamePanel::LevelTitle(12), "LV12");
  // The language is static state read when a title is built, so it is set before the level is
  // entered; the panel then comes up with the Chinese title.
  services::LanguageManager::mLanguage = services::Language::Chinese;
  EXPECT_EQ(GamePanel::LevelTitle(12), "第12关");
  lm().Level(3);
  GamePanel* game = EnterLevel();
  ASSERT_TRUE(game);
  EXPECT_EQ(TextOf(game->LevelName), "第3关");
}

TEST_F(Flow, PauseFreezesGameTimeAndResumeRestoresIt) {
  GamePanel* game = EnterLevel();
  Sent();
  Tap(game->pauseBtn);
  auto* pause = ui().GetPanel<PausePanel>();
  ASSERT_TRUE(pause);
  EXPECT_EQ(core::Time::TimeScale(), 0.0f);
  // Compares the whole list, so an extra message or a different order fails too, unlike the Count
  // checks elsewhere.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowNative|101", "TestADInterstitial|"}));
  double before = core::Time::GameTime();
  Real(1);
  EXPECT_EQ(core::Time::GameTime(), before);
  Tap(pause->resumeBtn);
  EXPECT_EQ(core::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Count(Sent(), "ADShowNative|108"), 1u);
  // A closed panel lives on while it hides, so its absence can only be checked after this wait.
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<PausePanel>());
  EXPECT_TRUE(ui().GetPanel<GamePanel>());
}

TEST_F(Flow, PauseRestartReloadsWithoutStamina) {
  EnterLevel();
  // With no stamina left, a restart that charged a point, as the ones on the win and lost panels
  // do, would open the stamina panel instead of reloading.
  bm().Brawns(0);
  auto* pause = ui().ShowPanel<PausePanel>();
  Frames(1);
  Sent();
  Tap(pause->restartBtn);
  EXPECT_EQ(core::Time::TimeScale(), 1.0f);
  // Restart sends this message twice, where resume sends it once.
  EXPECT_EQ(Count(Sent(), "ADShowNative|108"), 2u);
  Frames(2);
  EXPECT_EQ(core::Scenes::Active().name, "GameScene");
  EXPECT_FALSE(ui().GetPanel<BrawnPanel>());
  EXPECT_EQ(bm().Brawns(), 0);
}

TEST_F(Flow, PauseHomeGoesThroughTheLoadingBarToTheMenu) {
  EnterLevel();
  auto* pause = ui().ShowPanel<PausePanel>();
  Frames(1);
  Tap(pause->homeBtn);
  EXPECT_EQ(core::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(ui().GetPanel<LoadPanel>());
  EXPECT_TRUE(ui().GetPanel<PausePanel>());  // stays under the bar until it is full
  // Long enough for the one-second bar to fill; the frames then let the menu scene load and show
  // its panel. The pause panel gets its own 0.6 s below to finish hiding.
  Real(1.2);
  Frames(3);
  EXPECT_EQ(core::Scenes::Active().name, "Menu");
  EXPECT_TRUE(ui().GetPanel<MainPanel>());
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<PausePanel>());
  EXPECT_FALSE(ui().GetPanel<GamePanel>());
}

TEST_F(Flow, WinNextCostsOnePointAndRaisesTheLevel) {
  lm().Level(4);
  GamePanel* game = EnterLevel();
  ASSERT_TRUE(game);
  EXPECT_EQ(TextOf(game->LevelName), "LV4");
  bm().Brawns(1);
  auto* win = ui().ShowPanel<WinPanel>();
  Frames(1);
  EXPECT_EQ(Count(Sent(), "onReqOperate|3"), 1u);
  // Spends the only point (1 to 0) and stores level 5 in place of 4 at once, before the scene has
  // reloaded.
  Tap(win->nextBtn);
  EXPECT_EQ(bm().Brawns(), 0);
  EXPECT_EQ(core::Preferences::GetInt("ZoripLevel"), 5);
  Frames(2);
  EXPECT_EQ(core::Scenes::Active().name, "GameScene");
  // The overlay outlives the reload; it shows the new level.
  EXPECT_EQ(ui().GetPanel<GamePanel>(), game);
  EXPECT_EQ(TextOf(game->LevelName), "LV5");
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<WinPanel>());

  // Without stamina: only the stamina panel.
  win = ui().ShowPanel<WinPanel>();
  Frames(1);
  // The first tap left the count at 0, so this one is refused: the level stays at 5 and the same
  // win panel stays up.
  Tap(win->nextBtn);
  EXPECT_TRUE(ui().GetPanel<BrawnPanel>());
  EXPECT_EQ(lm().Level(), 5);
  EXPECT_EQ(ui().GetPanel<WinPanel>(), win);
}

// Every way home ends the level's overlay, also the ones that do not go
// through the pause panel (the makeover's back dialog, the photo step's home
// button, the win panel's home); the makeover scene keeps it.
TEST_F(Flow, TheLevelOverlayEndsOnEveryWayOutOfTheLevel) {
  for (const char* home : {"Menu", "MainScene"}) {
    SCOPED_TRACE(home);
    // A Ref reads as empty once its panel is destroyed, which the check at the end of the loop
    // relies on; a plain pointer would dangle there.
    core::Ref<GamePanel> game(EnterLevel());
    ASSERT_TRUE(game);
    core::Scenes::LoadScene("GamePlay");
    Frames(2);
    EXPECT_EQ(ui().GetPanel<GamePanel>(), game.Get());
    EXPECT_TRUE(game->Object().ActiveInHierarchy());
    core::Scenes::LoadScene(home);
    Frames(2);
    // Leaving happens in two stages: the overlay is inactive within two frames, but destroyed only
    // after the hiding time.
    EXPECT_FALSE(game->Object().ActiveInHierarchy());
    Real(0.6);
    EXPECT_FALSE(game);
    EXPECT_FALSE(ui().GetPanel<GamePanel>());
  }
}

TEST_F(Flow, LostRestartCostsOnePointAndKeepsTheLevel) {
  EnterLevel();
  lm().Level(2);
  bm().Brawns(2);
  auto* lost = ui().ShowPanel<LostPanel>();
  Frames(1);
  EXPECT_EQ(Count(Sent(), "onReqOperate|4"), 1u);
  Tap(lost->restartBtn);
  EXPECT_EQ(bm().Brawns(), 1);
  EXPECT_EQ(lm().Level(), 2);
  // Lets the first lost panel finish hiding before another is shown for the case without stamina.
  Real(0.6);
  bm().Brawns(0);
  lost = ui().ShowPanel<LostPanel>();
  Frames(1);
  Tap(lost->restartBtn);
  EXPECT_TRUE(ui().GetPanel<BrawnPanel>());
  EXPECT_EQ(bm().Brawns(), 0);
}

TEST_F(Flow, TipsShowThePrizeAndCollectOnce) {
  auto* tips = ui().ShowPanel<TipsPanel>();
  Frames(1);
  int collected = 0;
  // The first argument counts from 1, so 2 picks sprites[1]; the second is the amount shown.
  tips->UpdateContext(2, 3, [&] { ++collected; });
  EXPECT_EQ(TextOf(tips->countText), "3");
  EXPECT_EQ(tips->image->sprite, tips->sprites[1]);
  tips->UpdateContext(1, 500, [&] { collected += 10; });  // replaces the waiting action
  EXPECT_EQ(tips->image->sprite, tips->sprites[0]);
  EXPECT_EQ(TextOf(tips->countText), "500");
  Tap(tips->getBtn);
  Tap(tips->getBtn);  // while it hides
  // Exactly 10 proves both rules: 11 would mean the replaced action ran as well, and 20 that the
  // second tap collected again.
  EXPECT_EQ(collected, 10);
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<TipsPanel>());
}

TEST_F(Flow, PanelsSurviveASceneChange) {
  auto* p = ui().ShowPanel<LogoutPanel>();
  // The pointer comparison below is not enough alone, since a new panel could reuse the old
  // address; the Ref shows that this very panel is still alive.
  core::Ref<LogoutPanel> ref(p);
  core::Scenes::LoadScene("GameScene");
  Frames(2);
  EXPECT_EQ(core::Scenes::Active().name, "GameScene");
  EXPECT_TRUE(ref);
  EXPECT_EQ(ui().GetPanel<LogoutPanel>(), p);
}

}  // namespace
