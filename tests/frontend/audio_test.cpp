// The makeover sound manager's two switches and the shell audio service's
// levels, effects and chatter, with the game's real clips.
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "core/anim/Tween.h"
#include "core/audio/AudioSource.h"
#include "core/util/Log.h"
#include "core/ui/Toggle.h"
#include "frontend/Activity7Script.h"
#include "frontend/Activity8.h"
#include "services/BKMusic.h"
#include "frontend/GUIManager.h"
#include "frontend/MenuScript.h"
#include "services/MusicManager.h"
#include "services/SwitchedSound.h"
#include "frontend/SettingsScript.h"
#include "core/data/DataFile.h"
#include "core/ui/Image.h"
#include "services/LanguageTextComponent.h"
#include "shell/SettingPanel.h"
#include "shell/TipsPanel.h"
#include "shell/UIManager.h"

using namespace core;
using services::BKMusic;
using services::MusicManager;

namespace {

// What the game's first scene holds: the manager with its two sources.
services::MusicManager* MakeManager() {
  auto* root = SceneObject::Create("MusicManager", nullptr, false);
  auto* music = SceneObject::Create("Music", root)->AddComponent<AudioSource>();
  auto* sounds = SceneObject::Create("Sounds", root)->AddComponent<AudioSource>();
  music->playOnAwake = false;
  sounds->playOnAwake = false;
  sounds->loop = true;
  auto* m = root->AddComponent<services::MusicManager>();
  m->musicAudioSource.Reset(music);
  m->soundsAudioSource.Reset(sounds);
  for (auto [clip, path] : {std::pair{&m->clickButton, "frontend/sounds/click"}, {&m->CameraSound, "frontend/sounds/camera"},
                            {&m->voice1, "frontend/sounds/voice1"}, {&m->voice2, "frontend/sounds/voice2"},
                            {&m->mainMenu, "frontend/sounds/menu"}, {&m->GamePlay, "frontend/sounds/gameplay"},
                            {&m->popup, "frontend/sounds/popup"}})
    *clip = AudioClip::Load(path);
  root->SetActive(true);
  return m;
}

float Volume(const Ref<AudioSource>& s) { return s->volume; }

}  // namespace

TEST_F(FrontendTest, SwitchesAreNormalisedAtStart) {
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    float music, sounds;
    int musicKey, soundKey;
  };
  for (const Row& r : {Row{"first launch", {}, 1, 1, 1, 1},
                       Row{"odd sound value", {{"SoundVolume", 2}}, 1, 0, 1, 0},
                       Row{"music off", {{"MusicVolume", 0}}, 0, 1, 0, 1}}) {
    SCOPED_TRACE(r.what);
    Preferences::DeleteAll();
    for (auto& [k, v] : r.stored) Preferences::SetInt(k, v);
    services::MusicManager* m = MakeManager();
    engine.Frame();
    EXPECT_EQ(Volume(m->musicAudioSource), r.music);
    EXPECT_EQ(Volume(m->soundsAudioSource), r.sounds);
    EXPECT_EQ(Preferences::GetInt("MusicVolume", -5), r.musicKey);
    EXPECT_EQ(Preferences::GetInt("SoundVolume", -5), r.soundKey);
    SceneObject::Destroy(&m->Object());
    engine.Frame();
  }
}

// Music off silences every later effect on the music source (click, camera,
// voice cues) while the background track plays on; the choice survives a
// restart.
TEST_F(FrontendTest, MusicOffSilencesEffectsButNotTheBackgroundTrack) {
  {
    services::MusicManager* m = MakeManager();
    auto* front = SceneObject::Create("Front")->AddComponent<frontend::MenuScript>();
    auto* toggle = SceneObject::Create("MusicToggle")->AddComponent<Toggle>();
    front->musicToggle.Reset(toggle);
    toggle->SetIsOnWithoutNotify(false);
    front->MusicToggle();
    EXPECT_EQ(Preferences::GetInt("MusicVolume"), 0);
    EXPECT_FALSE(services::SessionManager::isMusicOn);

    auto* nav = SceneObject::Create("Nav")->AddComponent<frontend::GUIManager>();
    nav->Activities.emplace_back(SceneObject::Create("Activity"));
    auto* accessories = SceneObject::Create("Accessories", nullptr, false)->AddComponent<frontend::Activity7Script>();
    auto* photo = SceneObject::Create("Photo", nullptr, false)->AddComponent<frontend::Activity8>();
    accessories->activity8.Reset(&photo->Object());
    engine.Frame();  // the screens' own start sounds
    m->PlaySound(m->mainMenu);
    struct Step {
      const char* what;
      std::function<void()> act;
      std::shared_ptr<AudioClip> clip;
    };
    for (const Step& s : {Step{"click", [] { services::MusicManager::PlayClick(); }, m->clickButton},
                          Step{"camera", [&] { photo->CaptureScreenshot(); }, m->CameraSound},
                          Step{"voice 1", [&] { nav->GoToActivity7(); }, m->voice1},
                          Step{"voice 2", [&] { accessories->NextActivity(); }, m->voice2}}) {
      SCOPED_TRACE(s.what);
      s.act();
      engine.Frame();
      EXPECT_EQ(m->musicAudioSource->clip, s.clip);
      EXPECT_EQ(Volume(m->musicAudioSource), 0);
      EXPECT_TRUE(m->soundsAudioSource->IsPlaying());
      EXPECT_EQ(m->soundsAudioSource->clip, m->mainMenu);
      EXPECT_EQ(Volume(m->soundsAudioSource), 1);
    }
    ASSERT_TRUE(Preferences::Save());
    SceneObject::Destroy(&m->Object());
    engine.Frame();
  }
  // A restart: the store is read again from its file.
  Preferences::Open(dir / "prefs.json");
  services::MusicManager* m = MakeManager();
  engine.Frame();
  EXPECT_EQ(Volume(m->musicAudioSource), 0);
  EXPECT_EQ(Volume(m->soundsAudioSource), 1);
  m->PlayMusic(m->clickButton);
  EXPECT_EQ(Volume(m->musicAudioSource), 0);
}

TEST_F(FrontendTest, SoundOffSilencesTracksAndOnAgainGivesEightTenths) {
  services::MusicManager* m = MakeManager();
  engine.Frame();
  m->PlaySound(m->GamePlay);
  auto* nav = SceneObject::Create("Nav")->AddComponent<frontend::GUIManager>();
  auto* toggle = SceneObject::Create("SoundToggle")->AddComponent<Toggle>();
  nav->soundToggle.Reset(toggle);
  toggle->SetIsOnWithoutNotify(false);
  nav->SoundToggle();
  EXPECT_EQ(Volume(m->soundsAudioSource), 0);
  EXPECT_EQ(Preferences::GetInt("SoundVolume"), 0);
  services::MusicManager::PlayClick();
  EXPECT_EQ(Volume(m->musicAudioSource), 1);  // clicks stay audible
  toggle->SetIsOnWithoutNotify(true);
  nav->SoundToggle();
  EXPECT_FLOAT_EQ(Volume(m->soundsAudioSource), 0.8f);
  EXPECT_EQ(Preferences::GetInt("SoundVolume"), 1);
  EXPECT_TRUE(services::SessionManager::isSoundOn);
  EXPECT_TRUE(m->soundsAudioSource->IsPlaying());
}

// A later manager removes itself, the first one stays across the scene
// change. One background track at a time: the shell's home screen plays
// the shell's through BKMusic (its level from the settings slider) and
// stops the makeover's; the level scene plays the makeover's and stops the
// shell's.
TEST_F(FrontendTest, ALaterManagerRemovesItselfAndTheScenesPlayOneTrackAtATime) {
  services::MusicManager* first = MakeManager();
  engine.Frame();
  first->PlaySound(first->mainMenu);
  Load("Menu");  // Menu carries a manager of its own
  EXPECT_EQ(services::MusicManager::instance.Get(), first);
  EXPECT_EQ(SceneObject::FindObjectsOfType<services::MusicManager>(true).size(), 1u);
  services::BKMusic* shell = services::BKMusic::instance.Get();
  ASSERT_NE(shell, nullptr);
  ASSERT_NE(shell->bkSource.Get(), nullptr);
  EXPECT_TRUE(shell->bkSource->IsPlaying());
  EXPECT_FALSE(first->soundsAudioSource->IsPlaying());
  shell->ChangeMusicValue(0.25f);  // the settings panel's music slider
  EXPECT_FLOAT_EQ(Volume(shell->bkSource), 0.25f);

  Load("GameScene");
  EXPECT_FALSE(shell->bkSource->IsPlaying());
  EXPECT_TRUE(first->soundsAudioSource->IsPlaying());
  Load("Menu");
  EXPECT_TRUE(shell->bkSource->IsPlaying());
  EXPECT_FLOAT_EQ(Volume(shell->bkSource), 0.25f);
  EXPECT_FALSE(first->soundsAudioSource->IsPlaying());
}

// A prize notice plays its jingle through the shell audio, at the sound
// slider's level.
TEST_F(FrontendTest, PrizeNoticePlaysItsJingleAtTheSoundLevel) {
  Load("Menu");
  services::BKMusic* shell = services::BKMusic::instance.Get();
  ASSERT_NE(shell, nullptr);
  shell->ChangeSoundValue(0.3f);
  shell::UIManager::Instance().ShowPanel<shell::TipsPanel>();
  engine.Frame();
  auto players = SceneObject::FindAllWithTag(services::BKMusic::kTempTag);
  ASSERT_EQ(players.size(), 1u);
  auto* player = players[0]->GetComponent<AudioSource>();
  ASSERT_NE(player, nullptr);
  EXPECT_FLOAT_EQ(player->volume, 0.3f);
  ASSERT_NE(player->clip, nullptr);
  EXPECT_EQ(player->clip->Name(), "Sounds/Win");
}

TEST_F(FrontendTest, SettingsGroupFliesOutAndBack) {
  auto* root = SceneObject::Create("Group");
  auto* group = root->AddComponent<frontend::SettingsScript>();
  std::vector<SceneObject*> buttons, places;
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(SceneObject::Create("B" + std::to_string(i), root));
    group->Buttons.emplace_back(buttons.back());
  }
  for (int k = 0; k < 2; ++k) {
    places.push_back(SceneObject::Create("P" + std::to_string(k), root));
    places.back()->GetTransform().SetPosition({0, -200.0f * static_cast<float>(k + 1), 0});
    group->Placeholders.emplace_back(places.back());
  }
  group->onClick(true);
  EXPECT_TRUE(SentContains(Sent(), "TestADInterstitial|"));  // AdPause
  engine.RunFor(0.1);
  EXPECT_GT(buttons[1]->GetTransform().Position().y, -200);
  engine.RunFor(0.12);
  EXPECT_NEAR(buttons[1]->GetTransform().Position().y, -200, 0.01);
  EXPECT_NEAR(buttons[2]->GetTransform().Position().y, -400, 0.01);
  group->onClick(false);
  EXPECT_TRUE(SentContains(Sent(), "ADShowNative|101"));  // AdCom
  engine.RunFor(0.32);
  EXPECT_NEAR(buttons[1]->GetTransform().Position().y, 0, 0.01);
  EXPECT_NEAR(buttons[2]->GetTransform().Position().y, 0, 0.01);
}

class ShellAudioTest : public FrontendTest {
 protected:
  services::BKMusic* Make(std::vector<std::string> voices = {"Talk0", "Talk1", "Talk2", "Talk3"}) {
    auto* obj = SceneObject::Create("BKMusic", nullptr, false);
    auto* src = obj->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    auto* bk = obj->AddComponent<services::BKMusic>();
    bk->talkVoiceRes = std::move(voices);
    obj->SetActive(true);
    return bk;
  }
  size_t Temps() { return SceneObject::FindAllWithTag(services::BKMusic::kTempTag).size(); }
};

TEST_F(ShellAudioTest, LevelsAreWrittenAtFirstLaunchAndChangeAsAsked) {
  services::BKMusic* bk = Make();
  EXPECT_FLOAT_EQ(Preferences::GetFloat("GameMusicValue", -1), 1);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("GameSoundValue", -1), 1);
  bk->PlayMusic("frontend/sounds/menu");
  EXPECT_TRUE(bk->bkSource->IsPlaying());
  bk->ChangeMusicValue(0.25f);
  EXPECT_FLOAT_EQ(bk->bkSource->volume, 0.25f);
  EXPECT_FLOAT_EQ(bk->MusicValue(), 0.25f);
  bk->SetIsOpen(false);
  EXPECT_TRUE(bk->bkSource->mute);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("GameMusicValue"), 0.25f);

  bk->PlaySound("Sounds/Win");
  bk->ChangeSoundValue(0.25f);
  auto temps = SceneObject::FindAllWithTag(services::BKMusic::kTempTag);
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_FLOAT_EQ(temps[0]->GetComponent<AudioSource>()->volume, 1);  // started before the change
  bk->PlaySound("Sounds/Lost");
  EXPECT_FLOAT_EQ(SceneObject::FindAllWithTag(services::BKMusic::kTempTag)[1]->GetComponent<AudioSource>()->volume, 0.25f);
  // Effects are cut off after 1 s whatever their length.
  engine.RunFor(0.9);
  EXPECT_EQ(Temps(), 2u);
  engine.RunFor(0.2);
  EXPECT_EQ(Temps(), 0u);
}

TEST_F(ShellAudioTest, ChatterGoesOnUntilClearedAndStaysSilentAfterwards) {
  services::BKMusic* bk = Make();
  bk->PlayVoice();
  EXPECT_EQ(Temps(), 1u);
  engine.RunFor(1.2);  // past the longest talk voice: the next one has started
  EXPECT_GE(Temps(), 2u);
  bk->PlaySound("Sounds/Win");
  engine.RunFor(0.5);
  bk->ClaerVoice();
  engine.Frame();
  EXPECT_EQ(Temps(), 0u);
  EXPECT_TRUE(bk->isStopVoice);
  engine.RunFor(2);
  EXPECT_EQ(Temps(), 0u);
  bk->PlayVoice();  // silent for the rest of the run
  engine.Frame();
  EXPECT_EQ(Temps(), 0u);
}

TEST_F(ShellAudioTest, ChatterNeedsFourVoicesThatCanBeHeard) {
  services::BKMusic* bk = Make({"Talk0", "Talk1"});
  LogCapture log;
  bk->PlayVoice();
  EXPECT_EQ(Temps(), 0u);
  EXPECT_TRUE(log.Contains("needs 4 voices"));
  // A missing clip ends the chain instead of restarting it every frame.
  bk->talkVoiceRes = {"NoSuch", "NoSuch", "NoSuch", "NoSuch"};
  bk->PlayVoice();
  engine.RunFrames(5);
  EXPECT_EQ(Temps(), 0u);
  EXPECT_TRUE(log.Contains("the chatter stops"));
}

// The makeover's tool sounds follow the effects switch like every other
// effect (clicks, voices): the one stored as "MusicVolume".
TEST_F(FrontendTest, SceneSoundsFollowTheEffectsSwitch) {
  auto clip = AudioClip::Load("makeover/sounds/brush");
  ASSERT_TRUE(clip);
  auto make = [&] {
    auto* s = SceneObject::Create("Brush", nullptr, false)->AddComponent<services::SwitchedSound>();
    s->clip = clip;
    s->loop = true;
    return s;
  };
  services::SwitchedSound* on = make();
  on->Object().SetActive(true);
  auto* src = on->Object().GetComponent<AudioSource>();
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->IsPlaying());
  // Switched off while it plays: it stops; a sound shown later stays silent.
  services::MusicManager::SetMusicSwitch(false);
  engine.Frame();
  EXPECT_FALSE(src->IsPlaying());
  services::SwitchedSound* off = make();
  off->Object().SetActive(true);
  EXPECT_FALSE(off->Object().GetComponent<AudioSource>()->IsPlaying());
  // Hidden: it stops even with the switch on.
  services::MusicManager::SetMusicSwitch(true);
  on->Object().SetActive(false);
  on->Object().SetActive(true);
  EXPECT_TRUE(src->IsPlaying());
  on->Object().SetActive(false);
  EXPECT_FALSE(src->IsPlaying());
}

// Each switch shows what it silences, on the front menu, in the play scene
// and in the shell's settings: the switch stored as "MusicVolume" silences
// the effects (the speaker), the one stored as "SoundVolume" the background
// tunes (the note).
TEST_F(FrontendTest, EachSwitchShowsWhatItSilences) {
  auto icon = [](Toggle* t) {
    SceneObject* i = t ? t->Object().Find("Icon") : nullptr;
    auto* img = i ? i->GetComponent<Image>() : nullptr;
    return img && img->sprite ? img->sprite->name : std::string("<none>");
  };
  auto* canvas = SceneObject::Create("Canvas");
  auto* menu = Templates::Instantiate("frontend/FrontMenu", canvas)->GetComponent<frontend::MenuScript>();
  auto* nav = Templates::Instantiate("frontend/PlayNavigator", canvas)->GetComponent<frontend::GUIManager>();
  auto* settings = Templates::Instantiate("UI/SettingPanel", canvas)->GetComponent<shell::SettingPanel>();
  ASSERT_TRUE(menu && nav && settings);
  EXPECT_EQ(icon(menu->musicToggle.Get()), "frontend/art/icons/Sound");
  EXPECT_EQ(icon(menu->soundToggle.Get()), "frontend/art/icons/Music");
  EXPECT_EQ(icon(nav->musicToggle.Get()), "frontend/art/icons/Sound");
  EXPECT_EQ(icon(nav->soundToggle.Get()), "frontend/art/icons/Music");
  EXPECT_EQ(icon(settings->musicToggle.Get()), "shell/icon_sound");
  EXPECT_EQ(icon(settings->soundToggle.Get()), "shell/icon_music");
  auto label = [](Toggle* t) {
    SceneObject* l = t->Object().Parent()->Find("Label");
    return l->GetComponent<services::LanguageTextComponent>()->EnglishText;
  };
  EXPECT_EQ(label(settings->musicToggle.Get()), "Sound");
  EXPECT_EQ(label(settings->soundToggle.Get()), "Music");
}

// The front menu shows the stored switches when it starts (without storing
// anything), so its first tap really switches.
TEST_F(FrontendTest, FrontMenuShowsTheStoredSwitches) {
  MakeManager();
  engine.Frame();
  services::MusicManager::SetMusicSwitch(false);
  auto* canvas = SceneObject::Create("Canvas");
  auto* menu = Templates::Instantiate("frontend/FrontMenu", canvas)->GetComponent<frontend::MenuScript>();
  ASSERT_TRUE(menu);
  engine.Frame();
  EXPECT_FALSE(menu->musicToggle->IsOn());
  EXPECT_TRUE(menu->soundToggle->IsOn());
  EXPECT_EQ(Preferences::GetInt("MusicVolume"), 0);
  menu->musicToggle->SetIsOn(true);  // the player's tap
  EXPECT_EQ(Preferences::GetInt("MusicVolume"), 1);
}
