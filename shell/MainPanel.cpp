/*
 * Runs the home screen: it wires the buttons to panels and host calls, writes the coin and stamina
 * counters, and turns elapsed time into stamina on each update. The balances live in BrawnManager
 * and are only copied into the texts by ChangeCoins and ChangeBrawn, so code that changes a
 * balance has to call the matching one afterwards. Play spends a stamina point and hands over to
 * the loading bar, which starts the level scene.
 */
#include "shell/MainPanel.h"

#include <string>

#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/scene/Show.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/BrawnManager.h"
#include "shell/BrawnPanel.h"
#include "shell/ExitPanel.h"
#include "shell/GetCoinsPanel.h"
#include "shell/LevelManager.h"
#include "shell/LoadPanel.h"
#include "shell/LogoutPanel.h"
#include "shell/SettingPanel.h"
#include "shell/UIManager.h"

namespace shell {

void MainPanel::Describe(core::TypeBuilder<MainPanel>& t) {
  DescribeBasePanel(t);
  t.Field("coins", &MainPanel::coins);
  t.Field("brawns", &MainPanel::brawns);
  t.Field("brawnsTime", &MainPanel::brawnsTime);
  t.Field("playBtn", &MainPanel::playBtn);
  t.Field("privacyBtn", &MainPanel::privacyBtn);
  t.Field("moveBtn", &MainPanel::moveBtn);
  t.Field("settingBtn", &MainPanel::settingBtn);
  t.Field("exitBtn", &MainPanel::exitBtn);
  t.Field("logoutBtn", &MainPanel::logoutBtn);
  t.Field("coinsBtn", &MainPanel::coinsBtn);
  t.Field("brawnBtn", &MainPanel::brawnBtn);
  t.Field("signBtn", &MainPanel::signBtn);
  t.Field("shopBtn", &MainPanel::shopBtn);
  t.Field("turnBtn", &MainPanel::turnBtn);
  t.Field("girdBtn", &MainPanel::girdBtn);
  t.Field("debugBtn", &MainPanel::debugBtn);
  t.Field("exitPanel", &MainPanel::exitPanel);
}

namespace {
}  // namespace

void MainPanel::Init() {
  // Has to come before the two counter calls at the end of Init, which would otherwise show the
  // balances from before the set-up.
  FirstRun();

  // The callback carries a Ref instead of `this` and gives up when it no longer resolves, so an
  // answer that outlives the panel does no harm.
  core::Ref<MainPanel> self(this);
  host::ClientIdeSystem::Control("onChannelInfo", host::ClientIdeSystem::ChannelCallback([self](host::ChannelObj c) {
                                   MainPanel* p = self.Get();
                                   if (!p) return;
                                   core::Show(p->moveBtn, c.moreGames);
                                   core::Show(p->logoutBtn, c.showLogout);
                                   core::Show(p->privacyBtn, c.ysclBtn);
                                   p->exitPanel = c.showExit;
                                 }));

  OnClick(playBtn, [this] { Play(); });
  OnClick(privacyBtn, [] {
    host::AdShow::AdYscl();
    Click();
  });
  OnClick(moveBtn, [] {
    host::AdShow::AdMore();
    Click();
  });
  OnClick(settingBtn, [] {
    UIManager::Instance().ShowPanel<SettingPanel>();
    Click();
  });
  // Which way to leave is decided at the click, not here, because the host's answer can still
  // change exitPanel after the buttons are wired.
  OnClick(exitBtn, [this] {
    if (exitPanel) UIManager::Instance().ShowPanel<ExitPanel>();
    else host::AdShow::AdQuit();
    Click();
  });
  OnClick(logoutBtn, [] {
    UIManager::Instance().ShowPanel<LogoutPanel>();
    Click();
  });
  OnClick(coinsBtn, [] {
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
    Click();
  });
  OnClick(brawnBtn, [] {
    UIManager::Instance().ShowPanel<BrawnPanel>();
    Click();
  });
  // The sign-in, wheel, draw and shop panels are reached by name.
  OnClick(signBtn, [this] { Show("SignPanel"); });
  OnClick(shopBtn, [this] { Show("SkinShopPanel"); });
  OnClick(turnBtn, [this] { Show("TurnPanel"); });
  OnClick(girdBtn, [this] { Show("GirdPanel"); });
  OnClick(debugBtn, [] { UIManager::Instance().ShowPanel("GirdPanel"); });

  ChangeCoins();
  ChangeBrawn();
}

// The panel is picked by a string, so no header is needed for it, but the compiler can't catch a
// misspelt name either.
void MainPanel::Show(std::string_view panel) {
  UIManager::Instance().ShowPanel(panel);
  Click();
}

// The mark is written last, so a run cut short before it goes through the whole set-up again. The
// level must be set to 1 because a missing number reads as 0, which InitLevel treats as out of
// range and answers with a random level.
void MainPanel::FirstRun() {
  if (core::Preferences::GetInt(kFirstRunKey, 0) != 0) return;
  BrawnManager& bm = BrawnManager::Instance();
  LevelManager::Instance().Level(1);
  bm.Brawns(bm.BrawnsMax);
  bm.GetBrawnsTime(BrawnManager::TimeText(core::Time::Now()));
  core::Preferences::SetInt(kFirstRunKey, 1);
  core::Preferences::Save();
}

// The point is taken before the bar starts, and the level scene loads only once the bar is full.
// With no stamina this panel stays live and the stamina panel opens.
void MainPanel::Play() {
  Click();
  BrawnManager& bm = BrawnManager::Instance();
  if (bm.Brawns() < 1) {
    UIManager::Instance().ShowPanel<BrawnPanel>();
    return;
  }
  bm.Brawns(bm.Brawns() - 1);
  ChangeBrawn();
  UIManager::Instance().HidePanel<MainPanel>();
  if (LoadPanel* load = UIManager::Instance().ShowPanel<LoadPanel>())
    load->GoMain([] { LevelManager::Instance().StartLevel(); });
}

void MainPanel::ShowPanel() {
  Object().SetActive(true);
  host::AdShow::AdHome();
}

void MainPanel::HidePanel(std::function<void()> cellBack) {
  Object().SetActive(false);
  BasePanel::HidePanel(std::move(cellBack));
}

void MainPanel::Update() { GetBrawn(); }

void MainPanel::ChangeCoins() {
  if (core::Text* t = coins.Get()) t->SetText(std::to_string(BrawnManager::Instance().Coins()));
}

void MainPanel::ChangeBrawn() {
  BrawnManager& bm = BrawnManager::Instance();
  if (core::Text* t = brawns.Get()) t->SetText(std::to_string(bm.Brawns()) + "/" + std::to_string(bm.BrawnsMax));
  // The timer is shown only while something is left to refill: with a maximum of 5 it is visible
  // at 4 and hidden at 5.
  if (core::Text* t = brawnsTime.Get()) t->Object().SetActive(bm.Brawns() < bm.BrawnsMax);
}

// The negated test also catches NaN, which fails every comparison, so the cast gets a number of
// zero or more. Fractions are cut and whole hours dropped: 125.9 and 3725 both give "2:5".
std::string MainPanel::TimerText(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  long long whole = static_cast<long long>(seconds);
  return std::to_string((whole / 60) % 60) + ":" + std::to_string(whole % 60);
}

// The span is read once, so the timer text and the refill work from the same value. The stamina
// text is rewritten only when RefillByTime returns true, not on each update.
void MainPanel::GetBrawn() {
  BrawnManager& bm = BrawnManager::Instance();
  double seconds = bm.SecondsSinceReference();
  timeSpan = std::chrono::duration<double>(seconds);
  if (core::Text* t = brawnsTime.Get()) t->SetText(TimerText(seconds));
  if (bm.RefillByTime(seconds)) ChangeBrawn();
}

}  // namespace shell
