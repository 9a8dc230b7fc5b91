/*
 * Gives each test its own engine, canvas and temporary folder, and puts the process-wide state
 * back afterwards. Tests derive from Scene, and one that overrides SetUp has to call this one
 * first, since the helpers need the folder and the canvas. Pictures and assets are written under
 * the folder that Resources is pointed at, so they can be loaded by name. Pointer input is
 * injected first and takes effect when the next engine frame runs.
 */
#pragma once
// A small makeover scene for the catalogue tests: an engine with pointer
// events, a canvas covering the screen, and pictures written into a private
// assets folder so every name a tool or impact builds is ours.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "support/TestEngine.h"
#include "core/assets/Resources.h"
#include "core/data/DataFile.h"
#include "core/platform/ImageFile.h"
#include "core/platform/Input.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/ui/Canvas.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Image.h"
#include "core/ui/RawImage.h"
#include "core/util/Log.h"
#include "services/SessionManager.h"

namespace catalogue {

namespace fs = std::filesystem;
using namespace core;

constexpr auto B = PointerPhase::Began;
constexpr auto M = PointerPhase::Moved;
constexpr auto E = PointerPhase::Ended;

// Each call returns a new texture, so painting on one never shows in another.
inline std::shared_ptr<Texture2D> Solid(int w, int h, Color32 c) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, c);
  return t;
}

class Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<support::TestEngine>();
    // The process id keeps test programs running side by side apart; tests within one process
    // share the path, hence the removal first.
    dir = fs::temp_directory_path() / ("makeover_catalogue_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    Preferences::Open(dir / "prefs.json");
    Input::Reset();
    services::SessionManager::Reset();
    // Read before SetRoot replaces it, so TearDown can restore it.
    previousRoot = Resources::Root();
    Resources::SetRoot(dir / "assets");
    Templates::ClearCache();
    engine->AddSystem<EventSystem>();
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    engine->Frame();  // the canvas takes the screen
  }
  void TearDown() override {
    // A test may stop the clock, and a failed assertion can leave it stopped for the next test.
    Time::SetTimeScale(1);
    services::SessionManager::Reset();
    Resources::SetRoot(previousRoot);
    Templates::ClearCache();
    Preferences::DeleteAll();
    // Saved while the folder still exists; the removal below then takes the file too.
    Preferences::Save();
    fs::remove_all(dir);
    engine.reset();
  }

  // A plain picture at assets/makeover/<name>.png.
  void Art(const std::string& name, int w = 4, int h = 4, Color32 c = {10, 20, 30, 255}) {
    // The name may hold folders: "Gems/1" becomes assets/makeover/Gems/1.png.
    fs::path file = dir / "assets" / "makeover" / (name + ".png");
    fs::create_directories(file.parent_path());
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = c.r;
      rgba[i + 1] = c.g;
      rgba[i + 2] = c.b;
      rgba[i + 3] = c.a;
    }
    ASSERT_TRUE(WritePngFile(file, rgba.data(), w, h));
    // Keeps an earlier lookup of the same name from hiding the new file.
    Resources::ClearCache();
  }
  // The path is relative to assets and includes the extension. Unlike Art, this clears no cache,
  // so write before the first load.
  void WriteAsset(const std::string& path, const std::string& text) {
    fs::path file = dir / "assets" / path;
    fs::create_directories(file.parent_path());
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }

  // An object placed by its bottom-left corner in screen pixels.
  SceneObject* Place(SceneObject* parent, const std::string& name, Rect r, bool active = true) {
    SceneObject* o = SceneObject::Create(name, parent ? parent : canvas, active);
    LayoutRect& l = o->GetTransform().Layout();
    // With anchors and pivot at the parent's bottom-left, the position is the corner's offset and
    // sizeDelta the plain size: {300, 300, 100, 100} spans 300 to 400.
    l.anchorMin = l.anchorMax = l.pivot = {0, 0};
    l.anchoredPosition = {r.x, r.y};
    l.sizeDelta = {r.width, r.height};
    return o;
  }
  // A group covering the screen (tools sit in groups that are shown and hidden).
  SceneObject* Group(const std::string& name, bool active = true) {
    SceneObject* g = SceneObject::Create(name, canvas, active);
    LayoutRect& fill = g->GetTransform().Layout();
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {0, 0};
    return g;
  }

  void Pointer(PointerPhase phase, Vector2 at, int id = 0) { Input::InjectPointer(id, phase, at); }
  // The move comes first so the press begins with the pointer already there. A tap is Down then
  // Up, two frames.
  void Down(Vector2 at) {
    Pointer(M, at);
    Pointer(B, at);
    engine->Frame();
  }
  void Move(Vector2 at) {
    Pointer(M, at);
    engine->Frame();
  }
  void Up(Vector2 at) {
    Pointer(M, at);
    Pointer(E, at);
    engine->Frame();
  }

  fs::path dir;
  fs::path previousRoot;
  std::unique_ptr<Engine> engine;
  SceneObject* canvas = nullptr;
};

}  // namespace catalogue
