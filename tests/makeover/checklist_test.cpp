// The task checklist: ticks per category, and the cleaning stage that
// completes once when dirt, wash and brush are all reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "support/TestEngine.h"
#include "core/audio/AudioClip.h"
#include "core/audio/AudioSource.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "services/MusicManager.h"
#include "makeover/CheckListScript.h"
#include "makeover/Impact.h"
#include "makeover/PopCue.h"
#include "services/SessionManager.h"

using namespace core;
using namespace makeover;

namespace {

namespace fs = std::filesystem;

class CheckListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<support::TestEngine>();
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
    prefsFile = fs::temp_directory_path() / ("makeover_checklist_" + std::to_string(getpid()) + ".json");
    Preferences::Open(prefsFile);
    services::SessionManager::Reset();

    SceneObject* root = SceneObject::Create("MusicManager", nullptr, false);
    sounds = SceneObject::Create("Sounds", root)->AddComponent<AudioSource>();
    sounds->playOnAwake = false;
    music = root->AddComponent<services::MusicManager>();
    music->soundsAudioSource = sounds;
    music->GamePlay = AudioClip::Load("frontend/sounds/gameplay");
    root->SetActive(true);
    ASSERT_TRUE(music->GamePlay);

    list = SceneObject::Create("CheckList")->AddComponent<CheckListScript>();
    // Each line has two ticks, hidden the two ways a scene may hide one.
    for (auto* line : {&list->Line1, &list->Line2, &list->Line3, &list->Line4, &list->Line5}) {
      Image* off = SceneObject::Create("Tick", &list->Object(), false)->AddComponent<Image>();
      Image* disabled = SceneObject::Create("Tick", &list->Object())->AddComponent<Image>();
      disabled->SetEnabled(false);
      line->emplace_back(off);
      line->emplace_back(disabled);
    }
    engine->Frame();
  }
  void TearDown() override {
    services::SessionManager::Reset();
    Preferences::DeleteAll();
    Preferences::Save();
    fs::remove(prefsFile);
    engine.reset();
  }

  void Report(const char* category) {
    Impact impact;
    impact.CategoryTag = category;
    list->UpdateCheckList(&impact);
  }
  // Whether the stage's sound started since the last look.
  bool Played() {
    bool played = sounds->clip == music->GamePlay;
    sounds->Stop();
    sounds->clip = nullptr;
    return played;
  }
  static bool Ticked(const std::vector<Ref<Image>>& line) {
    for (auto& r : line)
      if (!r->Enabled() || !r->Object().ActiveSelf()) return false;
    return true;
  }
  std::string Ticks() {
    std::string s;
    for (auto* line : {&list->Line1, &list->Line2, &list->Line3, &list->Line4, &list->Line5})
      s += Ticked(*line) ? '1' : '0';
    return s;
  }

  fs::path prefsFile;
  std::unique_ptr<Engine> engine;
  AudioSource* sounds = nullptr;
  services::MusicManager* music = nullptr;
  CheckListScript* list = nullptr;
};

TEST_F(CheckListTest, TheCleaningStageCompletesOnTheLastOfItsThreeTasksOnly) {
  struct Step {
    const char* category;
    const char* ticks;
    bool completes;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"wash, dirt, cloth, brush",
       {{"wash", "01000", false}, {"dirt", "11000", false}, {"cloth", "11010", false}, {"brush", "11110", true}}},
      {"dirt twice and wash", {{"dirt", "10000", false}, {"dirt", "10000", false}, {"wash", "11000", false}}},
      {"names are exact", {{"Dirt", "00000", false}, {"hair", "00001", false}, {"", "00001", false}}},
      {"done, then brush alone",
       {{"dirt", "10000", false}, {"wash", "11000", false}, {"brush", "11100", true}, {"brush", "11100", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.category);
      services::SessionManager::currentScreen = "Screen1";
      Report(s.category);
      EXPECT_EQ(Ticks(), s.ticks);  // ticks stay once shown
      EXPECT_EQ(services::SessionManager::currentScreen, s.completes ? "Screen2" : "Screen1");
      EXPECT_EQ(Played(), s.completes);
    }
    // cloth and hair have their own flags, which nothing sets.
    EXPECT_FALSE(list->cloth || list->hair);
  }
}

TEST_F(CheckListTest, AnyReportRunsTheCompletionTestAndCompletionStartsOver) {
  list->dirt = list->wash = list->brush = true;
  Report("soap");
  EXPECT_EQ(services::SessionManager::currentScreen, "Screen2");
  EXPECT_TRUE(Played());
  EXPECT_FALSE(list->dirt || list->wash || list->brush);
  // The stage can complete again.
  services::SessionManager::currentScreen = "Screen1";
  for (const char* c : {"brush", "wash", "dirt"}) Report(c);
  EXPECT_EQ(services::SessionManager::currentScreen, "Screen2");
  EXPECT_TRUE(Played());
  // No impact at all is no report.
  list->dirt = list->wash = list->brush = true;
  list->UpdateCheckList(nullptr);
  EXPECT_TRUE(list->dirt);
  EXPECT_FALSE(Played());
}

// Finishing the cleaning is a moment a child notices: every cue shows at
// once, the ones that pop pop again (the ticks already shown, together);
// nothing shows before the last task.
TEST_F(CheckListTest, CompletingTheCleaningShowsEveryCueTogether) {
  SceneObject* tick = SceneObject::Create("Tick");
  auto* tickCue = tick->AddComponent<PopCue>();
  SceneObject* banner = SceneObject::Create("Banner", nullptr, false);
  auto* bannerCue = banner->AddComponent<PopCue>();
  bannerCue->showSeconds = 2;
  SceneObject* plain = SceneObject::Create("Plain", nullptr, false);
  list->completeCues = {tick, banner, plain};
  engine->RunFor(1.0);  // the tick has popped up long ago
  ASSERT_NEAR(tick->GetTransform().LocalScale().x, 1, 1e-4);

  for (const char* c : {"dirt", "wash"}) Report(c);
  EXPECT_FALSE(banner->ActiveSelf() || plain->ActiveSelf());
  Report("brush");
  EXPECT_TRUE(banner->ActiveSelf() && plain->ActiveSelf());
  EXPECT_NEAR(tick->GetTransform().LocalScale().x, tickCue->popFrom, 1e-4);  // popping again
  engine->RunFor(0.2);
  EXPECT_GT(banner->GetTransform().LocalScale().x, bannerCue->popFrom);
  engine->RunFor(0.5);
  EXPECT_NEAR(banner->GetTransform().LocalScale().x, 1, 1e-4);
  EXPECT_NEAR(tick->GetTransform().LocalScale().x, 1, 1e-4);
  engine->RunFor(1.5);
  EXPECT_FALSE(banner->ActiveSelf()) << "the banner goes after its time";
  EXPECT_TRUE(tick->ActiveSelf() && plain->ActiveSelf());
}

// A glow on the arrow that leads on pulses until the arrow is tapped, or
// until the arrow cannot be used any more; shown again it starts afresh.
TEST_F(CheckListTest, AGlowOnAButtonEndsWithTheButton) {
  SceneObject* arrow = SceneObject::Create("Arrow");
  auto* button = arrow->AddComponent<Button>();
  SceneObject* glow = SceneObject::Create("Glow", nullptr, false);
  auto* cue = glow->AddComponent<PopCue>();
  cue->pulseScale = 1.2f;
  cue->endsWith = button;
  engine->Frame();

  cue->Play();
  engine->RunFor(3.0);
  EXPECT_TRUE(glow->ActiveSelf());
  float lo = 10, hi = 0;
  for (int i = 0; i < 60; ++i) {
    engine->Frame();
    lo = std::min(lo, glow->GetTransform().LocalScale().x);
    hi = std::max(hi, glow->GetTransform().LocalScale().x);
  }
  EXPECT_LT(lo, 1.05f);
  EXPECT_GT(hi, 1.15f);
  button->Press();
  EXPECT_FALSE(glow->ActiveSelf());
  EXPECT_EQ(glow->GetTransform().LocalScale().x, 1) << "back to its own size";

  cue->Play();
  engine->Frame();
  EXPECT_TRUE(glow->ActiveSelf());
  button->SetInteractable(false);
  engine->Frame();
  EXPECT_FALSE(glow->ActiveSelf());
}

}  // namespace
