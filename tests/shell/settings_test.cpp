// Settings, exit and logout panels.
#include "ShellFixture.h"
#include "core/audio/AudioSource.h"
#include "services/BKMusic.h"
#include "services/MusicManager.h"
#include "services/SessionManager.h"
#include "shell/ExitPanel.h"
#include "shell/GamePanel.h"
#include "shell/LogoutPanel.h"
#include "shell/MainPanel.h"
#include "shell/SettingPanel.h"
#include "shell/UnlockPanel.h"

namespace {

using namespace shell;

// Checks the panels that change settings or leave the program, with real music components in the
// scene and the test acting as host. Toggles and sliders are followed through to the audio sources
// and the stored preferences. Panels that depend on the channel are opened first and then answered
// through Channel(), or left without an answer so that the stored configuration decides. Closing
// takes time, so tests run Real(0.6) before they expect a panel to be gone.
class Settings : public ShellFixture {
 protected:
  // Both scene objects are created inactive and switched on only once their parts are attached, so
  // the components start with their audio sources in place. The base SetUp must come first, and
  // the closing frame lets the components start before a test opens a panel.
  void SetUp() override {
    ShellFixture::SetUp();
    auto* m = core::SceneObject::Create("MusicManager", nullptr, false);
    music = m->AddComponent<services::MusicManager>();
    music->musicAudioSource.Reset(core::SceneObject::Create("Music", m)->AddComponent<core::AudioSource>());
    music->soundsAudioSource.Reset(core::SceneObject::Create("Sounds", m)->AddComponent<core::AudioSource>());
    m->SetActive(true);
    auto* b = core::SceneObject::Create("BKMusic", nullptr, false);
    bkSource = b->AddComponent<core::AudioSource>();
    bk = b->AddComponent<services::BKMusic>();
    b->SetActive(true);
    Frames(1);
  }
  SettingPanel* Open() {
    auto* p = ui().ShowPanel<SettingPanel>();
    Frames(1);
    return p;
  }
  // An empty reference counts as not active, so the check can be used on a mark that is not set.
  static bool Active(const core::Ref<core::SceneObject>& o) { return o && o->ActiveSelf(); }

  // Plain pointers into the scene, filled by SetUp. The toggles act on the two sources held by
  // music, while the music slider acts on bkSource.
  services::MusicManager* music = nullptr;
  services::BKMusic* bk = nullptr;
  core::AudioSource* bkSource = nullptr;
};

TEST_F(Settings, TogglesShowTheStoredSwitches) {
  // The switches are stored before the panel opens, because it takes its toggle states from them.
  // The Off marks show the reverse of the toggle: stored 1 hides MusicOff, stored 0 shows
  // SoundOff.
  core::Preferences::SetInt("MusicVolume", 1);
  core::Preferences::SetInt("SoundVolume", 0);
  auto* p = Open();
  EXPECT_TRUE(p->musicToggle->IsOn());
  EXPECT_FALSE(p->soundToggle->IsOn());
  EXPECT_FALSE(Active(p->MusicOff));
  EXPECT_TRUE(Active(p->SoundOff));
}

TEST_F(Settings, SoundSwitchOffAndOn) {
  core::Preferences::SetInt("SoundVolume", 1);
  auto* p = Open();
  Sent();
  p->soundToggle->SetIsOn(false);
  EXPECT_TRUE(Active(p->SoundOff));
  EXPECT_EQ(music->soundsAudioSource->volume, 0.0f);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(core::Preferences::GetInt("SoundVolume", -1), 0);
  EXPECT_FALSE(services::SessionManager::isSoundOn);
  EXPECT_EQ(Count(Sent(), "ADShowNative|101"), 1u);
  p->soundToggle->SetIsOn(true);
  EXPECT_FALSE(Active(p->SoundOff));
  // Switching on gives the sounds source a volume of 0.8, not 1, while the stored switch is a
  // plain 1.
  EXPECT_EQ(music->soundsAudioSource->volume, 0.8f);
  EXPECT_EQ(core::Preferences::GetInt("SoundVolume"), 1);
  EXPECT_TRUE(services::SessionManager::isSoundOn);

  p->musicToggle->SetIsOn(false);
  EXPECT_TRUE(Active(p->MusicOff));
  EXPECT_EQ(music->musicAudioSource->volume, 0.0f);
  EXPECT_EQ(core::Preferences::GetInt("MusicVolume", -1), 0);
}

TEST_F(Settings, MusicSliderSetsTheShellMusicLevel) {
  auto* p = Open();
  // A slider level has its own float key, apart from the 0 or 1 the toggles store. Moving the
  // slider must reach the playing source and the preference at once.
  p->musicSlider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(bkSource->volume, 0.3f);
  EXPECT_FLOAT_EQ(core::Preferences::GetFloat("GameMusicValue"), 0.3f);
  EXPECT_FLOAT_EQ(p->musicSlider->Value(), 0.3f);
  p->soundSlider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(core::Preferences::GetFloat("GameSoundValue"), 0.25f);
  // Closed through the manager, so it opens again, showing the stored level.
  Tap(p->closeBtn);
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<SettingPanel>());
  p = Open();
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->musicSlider->Value(), 0.3f);
  EXPECT_FLOAT_EQ(p->soundSlider->Value(), 0.25f);
}

TEST_F(Settings, OpensAgainFromTheMainAndTheGamePanel) {
  auto* main = ui().ShowPanel<MainPanel>();
  Frames(1);
  // The second pass is the one that matters: it fails if closing leaves behind something that
  // keeps the manager from showing the panel again.
  for (int i = 0; i < 2; ++i) {
    Tap(main->settingBtn);
    auto* p = ui().GetPanel<SettingPanel>();
    ASSERT_TRUE(p);
    Frames(1);
    Tap(p->closeBtn);
    Real(0.6);
    EXPECT_FALSE(ui().GetPanel<SettingPanel>());
  }
  auto* game = ui().ShowPanel<GamePanel>();
  Frames(1);
  Tap(game->settingBtn);
  EXPECT_TRUE(ui().GetPanel<SettingPanel>());
}

TEST_F(Settings, EmailLineFollowsTheChannel) {
  auto* p = Open();
  // The answer arrives with the panel already open, so the email line has to change in place. The
  // second argument decides whether the line shows.
  Channel(true, false);
  EXPECT_FALSE(p->email->Object().ActiveSelf());
  Tap(p->closeBtn);
  Real(0.6);
  p = Open();
  // An empty address still shows the line, with the label alone.
  Channel(true, true, "");
  EXPECT_TRUE(p->email->Object().ActiveSelf());
  EXPECT_EQ(TextOf(p->email), "Email:");
  Tap(p->closeBtn);
  Real(0.6);
  services::LanguageManager::mLanguage = services::Language::Chinese;
  p = Open();
  Channel(true, true, "kids@example.com");
  EXPECT_EQ(TextOf(p->email), "客服邮箱:kids@example.com");
}

TEST_F(Settings, ExitPanelOnlyWhereTheChannelWantsIt) {
  auto* exit = ui().ShowPanel<ExitPanel>();
  // The reference turns empty when the panel is destroyed, so it can be tested after closing, when
  // the plain pointer may no longer be used.
  core::Ref<ExitPanel> ref(exit);
  EXPECT_FALSE(exit->Object().ActiveSelf());  // nothing on screen until the channel says
  Sent();
  // With the first argument false, the panel asks the host to quit and goes away without having
  // been shown.
  Channel(false);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowQuit|"}));
  Real(0.6);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(ui().GetPanel<ExitPanel>());

  exit = ui().ShowPanel<ExitPanel>();
  Channel(true);
  // Nothing cleared the messages after this second opening, so the list also holds the panel's own
  // onChannelInfo request, ahead of the placement sent when it appears.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"onChannelInfo|", "ADShowNative|101"}));
  EXPECT_TRUE(exit->Object().ActiveSelf());
  Frames(1);
  Tap(exit->yesBtn);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowQuit|"}));
  Real(1);
  EXPECT_EQ(ui().GetPanel<ExitPanel>(), exit);  // the host decides
  Tap(exit->noBtn);
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<ExitPanel>());
}

// A channel answer that cannot be read, or never comes, must not leave the
// exit button doing nothing: after a second the stored configuration
// decides (the receiver's showExit, set on its scene object).
TEST_F(Settings, ExitPanelFallsBackToTheStoredConfiguration) {
  // In each row shown equals stored, whatever went wrong with the answer: none at all, cut-off
  // JSON, or a number where a boolean belongs.
  struct Case {
    const char* what;
    const char* answer;  // nullptr: the host never answers
    bool stored;
    bool shown;
  };
  for (const Case& c : {Case{"never answered, stored yes", nullptr, true, true},
                        Case{"unreadable, stored yes", "{\"showExit\": \"yes\"", true, true},
                        Case{"wrong type, stored no", "{\"showExit\": 1}", false, false},
                        Case{"never answered, stored no", nullptr, false, false}}) {
    SCOPED_TRACE(c.what);
    // Set on every pass, since the Channel() call at the end of the previous one delivers a
    // different configuration.
    receiver->showExit = c.stored;
    auto* exit = ui().ShowPanel<ExitPanel>();
    core::Ref<ExitPanel> ref(exit);
    if (c.answer) Host("callChannel", c.answer);
    Real(0.5);
    EXPECT_FALSE(exit->Object().ActiveSelf());  // still waiting for a good answer
    Sent();
    // Together with the 0.5 s before, 1.1 s have passed, just beyond the one-second wait.
    Real(0.6);
    if (c.shown) {
      EXPECT_TRUE(exit->Object().ActiveSelf());
      EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowNative|101"}));
      Frames(1);
      Tap(exit->noBtn);
    } else {
      EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowQuit|"}));
    }
    Real(0.6);
    EXPECT_FALSE(ref);
    // The late good answer goes to the request that waited, and changes nothing.
    Channel(!c.stored);
    EXPECT_FALSE(ui().GetPanel<ExitPanel>());
    // Empties the receiver's waiting callbacks, so that none left from this case takes the next
    // one's answer.
    receiver->ActionCh.clear();
  }
}

TEST_F(Settings, MainExitButtonFollowsTheChannel) {
  auto* main = ui().ShowPanel<MainPanel>();
  Frames(1);
  // The three trailing false values hide the move, logout and privacy buttons.
  Channel(false, true, "x@y.z", false, false, false);
  EXPECT_FALSE(main->moveBtn->Object().ActiveSelf());
  EXPECT_FALSE(main->logoutBtn->Object().ActiveSelf());
  EXPECT_FALSE(main->privacyBtn->Object().ActiveSelf());
  Sent();
  // The channel has already declined the exit panel, so the tap sends the quit request directly.
  Tap(main->exitBtn);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowQuit|"}));
  EXPECT_FALSE(ui().GetPanel<ExitPanel>());
}

TEST_F(Settings, LogoutYesAsksTheHostAndStays) {
  auto* p = ui().ShowPanel<LogoutPanel>();
  Frames(1);
  Sent();
  Tap(p->yesBtn);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"onLogout|"}));
  // A panel closed by the tap would be gone after this second; the same panel must still be there.
  Real(1);
  EXPECT_EQ(ui().GetPanel<LogoutPanel>(), p);
}

TEST_F(Settings, UnlockCloseHides) {
  auto* p = ui().ShowPanel<UnlockPanel>();
  Frames(1);
  // This button leaves the panel open; only closeBtn takes it away.
  Tap(p->unLockBtn);
  EXPECT_EQ(ui().GetPanel<UnlockPanel>(), p);
  Tap(p->closeBtn);
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<UnlockPanel>());
}

}  // namespace
