// A frame of the game's own screens, headless at 1080x1920, with the real
// scenes, templates and art: the main panel (buttons breathing), and the
// busiest shell screen, the daily sign-in open over it. Each iteration is
// Engine::Frame plus a drawn frame read back (so the GPU work has finished),
// against the same on an empty scene, measured in the same run.
// bench-libs: frontend
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/data/DataFile.h"
#include "core/platform/Device.h"
#include "core/platform/SdlPlatform.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/ui/EventSystem.h"
#include "core/util/Log.h"
#include "host/HostApp.h"
#include "shell/MainPanel.h"
#include "shell/UIManager.h"

using namespace core;

namespace {

namespace fs = std::filesystem;

double g_emptyNs = 0;  // the baseline of this run, for the ratios

struct World {
  fs::path dir;
  std::unique_ptr<Engine> engine;
  SdlPlatform* platform = nullptr;

  World() {
    dir = fs::temp_directory_path() / ("makeover_screen_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    DataFolder::SetOverride(dir);
    Preferences::Open(dir / "prefs.json");
    Device::SetLanguageOverride("en");
    Resources::SetRoot(MAKEOVER_ASSETS_DIR);
    host::InstallHost(std::make_unique<host::RecordingHost>());
    engine = std::make_unique<Engine>();
    auto p = SdlPlatform::Create({.headless = true, .width = 1080, .height = 1920});
    platform = p.get();
    if (!platform) return;
    engine->SetPlatform(std::move(p));
    engine->AddSystem<EventSystem>();
    SceneFiles::LoadSceneList();
    SceneFiles::InstallProvider();
  }
  ~World() {
    engine.reset();
    host::InstallHost(nullptr);
    DataFolder::SetOverride({});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // One frame of the game, drawn and finished.
  void Frame() {
    engine->Frame();
    platform->DrawFrame();
    benchmark::DoNotOptimize(platform->ReadPixel(540, 960));
  }
  // The menu scene with its main panel, past the buttons' pop-in.
  bool MainPanel() {
    Scenes::LoadScene("Menu");
    for (int i = 0; i < 150; ++i) engine->Frame();
    return SceneObject::FindObjectOfType<shell::MainPanel>() != nullptr;
  }
};

void Report(benchmark::State& state, double perFrameNs) {
  if (g_emptyNs > 0) state.counters["vs_empty"] = perFrameNs / g_emptyNs;
}

template <class F>
void Run(benchmark::State& state, F setUp, bool baseline) {
  World w;
  if (!w.platform) return state.SkipWithError("no headless screen");
  if (!setUp(w)) return state.SkipWithError("the screen did not come up");
  for (int i = 0; i < 10; ++i) w.Frame();  // textures and glyphs uploaded once
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) w.Frame();
  std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  double perFrame = state.iterations() ? took.count() / static_cast<double>(state.iterations()) : 0;
  if (baseline) g_emptyNs = perFrame;
  else Report(state, perFrame);
}

void BM_EmptyFrame(benchmark::State& state) {
  Run(state, [](World&) { return true; }, true);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_MainPanelFrame(benchmark::State& state) {
  Run(state, [](World& w) { return w.MainPanel(); }, false);
}
BENCHMARK(BM_MainPanelFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SignInOverMainPanelFrame(benchmark::State& state) {
  Run(
      state,
      [](World& w) {
        if (!w.MainPanel()) return false;
        shell::UIManager::Instance().ShowPanel("SignPanel");
        for (int i = 0; i < 90; ++i) w.engine->Frame();  // past its show animation
        return shell::UIManager::Instance().GetPanel("SignPanel") != nullptr;
      },
      false);
}
BENCHMARK(BM_SignInOverMainPanelFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  Log::SetLevel(LogLevel::Error);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
