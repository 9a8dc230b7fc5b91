// Each of the six characters played headless from start to picture: chosen
// (the session value the character selection sets), cleaned, made up in all
// five painted kinds with colours and styles, given eyes, glitter, lip gloss,
// earrings, a tattoo and gems. Set MAKEOVER_SHOTS=folder to keep the pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "support/TestEngine.h"
#include "core/data/DataFile.h"
#include "core/platform/Device.h"
#include "core/platform/Input.h"
#include "core/platform/SdlPlatform.h"
#include "core/script/Hooks.h"
#include "core/script/Script.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/ui/EventSystem.h"
#include "core/ui/RawImage.h"
#include "services/LanguageManager.h"
#include "host/HostApp.h"
#include "host/Setup.h"
#include "makeover/Character.h"
#include "makeover/CheckListScript.h"
#include "makeover/GameManager.h"
#include "makeover/Masking.h"
#include "services/SessionManager.h"

using namespace core;

namespace {

namespace fs = std::filesystem;

class CharactersTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    engine = std::make_unique<support::TestEngine>();
    dir = fs::temp_directory_path() / ("makeover_characters_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    DataFolder::SetOverride(dir);
    Preferences::Open(dir / "prefs.json");
    Input::Reset();
    services::SessionManager::Reset();
    services::LanguageManager::isLoad = false;
    Device::SetLanguageOverride(GetParam() % 2 ? "zh" : "en");

    auto r = std::make_unique<host::RecordingHost>();
    rec = r.get();
    previousHost = host::InstallHost(std::move(r));
    host::ConnectScripts();  // as the program does: scripts talk to the recording host

    auto p = SdlPlatform::Create({.headless = true, .width = 1080, .height = 1920});
    ASSERT_TRUE(p);
    platform = p.get();
    engine->SetPlatform(std::move(p));
    engine->AddSystem<EventSystem>();
    SceneFiles::InstallProvider();
    // What choosing the character on the selection screen records.
    services::SessionManager::SelectedCharacter = GetParam();
    Scenes::LoadScene("GamePlay");
    engine->Frame();
    engine->Frame();
  }
  void TearDown() override {
    HostHooks::Reset();
    host::InstallHost(std::move(previousHost));
    Device::SetLanguageOverride("");
    services::SessionManager::Reset();
    Preferences::DeleteAll();
    Preferences::Save();
    DataFolder::SetOverride({});
    if (const char* keep = std::getenv("MAKEOVER_SHOTS")) {
      std::error_code ec;
      for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png")
          fs::copy_file(e.path(),
                        fs::path(keep) / (std::to_string(GetParam()) + "_" + e.path().filename().string()),
                        fs::copy_options::overwrite_existing, ec);
    }
    fs::remove_all(dir);
    engine.reset();
  }

  void Play(const std::string& file) {
    Script script;
    std::string error;
    ASSERT_TRUE(Script::Load(fs::path(__FILE__).parent_path().parent_path() / "makeover" / "data" / file, script, error)) << error;
    ScriptEnvironment env;
    env.screenshot = [this](const fs::path& f) { return platform->SaveScreenshot(f); };
    ScriptRunner runner(std::move(script), env);
    ASSERT_EQ(runner.Run(*engine, 60 * 60 * 5), ScriptRunner::Status::Done) << runner.Message();
  }

  template <class T>
  T* Find(const std::string& path) {
    SceneObject* o = SceneObject::Find(path, true);
    return o ? o->GetComponent<T>() : nullptr;
  }

  fs::path dir;
  host::RecordingHost* rec = nullptr;
  std::unique_ptr<host::HostApp> previousHost;
  std::unique_ptr<Engine> engine;
  SdlPlatform* platform = nullptr;
};

TEST_P(CharactersTest, CleanedMadeUpAndPictured) {
  const int n = GetParam();
  const std::string num = std::to_string(n);
  auto* c = makeover::Character::instance.Get();
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->CharacterFace->sprite && c->CharacterHair->sprite && c->CharacterEyebro->sprite);
  EXPECT_EQ(c->CharacterFace->sprite->name, "makeover/CharactersFaces/" + num);
  EXPECT_EQ(c->CharacterHair->sprite->name, "makeover/CharactersHairs/" + num);
  EXPECT_EQ(c->CharacterEyebro->sprite->name, "makeover/CharactersEyebro/" + num);
  ASSERT_TRUE(c->CharacterEyeShadesMask->texture && c->CharacterBlushonMask->texture);
  EXPECT_EQ(c->CharacterBlushonMask->texture->name, "makeover/Masks/BlushonMasks/" + num);
  // Each character starts with eyes of her own (chosen by the scene).
  ASSERT_TRUE(c->CharacterEyes->sprite);
  EXPECT_EQ(c->CharacterEyes->sprite->name.rfind("makeover/Eyes/", 0), 0u) << c->CharacterEyes->sprite->name;

  auto* gm = makeover::GameManager::instance.Get();
  ASSERT_TRUE(gm);
  ASSERT_TRUE(gm->chkList);
  EXPECT_NE(services::SessionManager::currentScreen, "Screen2");
  Play("clean.txt");
  // Wiping a layer off finishes its task: the layer goes, with its mask
  // (nobody paints there again), and the line ticks.
  auto* painter = makeover::Masking::instance.Get();
  ASSERT_TRUE(painter);
  for (const char* layer : {"Mud", "Foam", "Fluff"}) {
    auto* l = Find<RawImage>("/Canvas/Character/" + std::string(layer));
    ASSERT_TRUE(l) << layer;
    EXPECT_FALSE(l->Object().ActiveSelf()) << layer << " still shown";
    EXPECT_FALSE(l->texture) << layer << "'s mask is still held";
    EXPECT_FALSE(painter->Remembers(l).known) << layer;
  }
  EXPECT_EQ(services::SessionManager::currentScreen, "Screen2");
  // The stage clears the flags; a task reporting again would set one back.
  EXPECT_FALSE(gm->chkList->dirt || gm->chkList->wash || gm->chkList->brush);
  for (const char* task : {"dirt", "wash", "brush"})
  {
    SceneObject* tick = SceneObject::Find("/Canvas/CleanBar/Task_" + std::string(task) + "/Tick", true);
    ASSERT_TRUE(tick) << task;
    EXPECT_TRUE(tick->ActiveSelf()) << task;
  }

  Play("character_" + num + ".txt");
  EXPECT_TRUE(fs::exists(dir / ("character_" + num + ".png")));
  EXPECT_TRUE(c->CharacterGliter->Object().ActiveSelf());
  EXPECT_TRUE(c->CharacterLiploze->Object().ActiveSelf());
  ASSERT_TRUE(c->CharacterEarings->sprite && c->CharacterEyesTato->sprite);
  EXPECT_NE(c->CharacterEarings->sprite->name.find("makeover/Earrings/"), std::string::npos);
  EXPECT_NE(c->CharacterEyesTato->sprite->name.find("makeover/Tattoos/"), std::string::npos);
  // Two gems placed, each dragged away from where it appeared.
  ASSERT_EQ(gm->gems.size(), 2u);
  for (auto& g : gm->gems) {
    ASSERT_TRUE(g);
    Vector3 p = g->GetTransform().Position();
    EXPECT_GT(std::abs(p.x - 540) + std::abs(p.y - 1530), 40) << "gem not moved";
  }
}

INSTANTIATE_TEST_SUITE_P(Six, CharactersTest, ::testing::Range(0, 6));

}  // namespace
