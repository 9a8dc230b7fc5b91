// A frame of the game's own screens, headless at 1080x1920, with the real
// scenes, templates and art: the main panel (buttons breathing), the daily
// sign-in open over it, the makeover while a finger paints the lips, and the
// lucky-bag rain. Each screen is reached by a script, as a player would.
// Each iteration is Engine::Frame plus a drawn frame read back (so the GPU
// work has finished), against the bare SDL program copying one full-screen
// picture a frame (and an empty scene), measured in the same run. The
// counter "screens" says how many screens of pixels a frame's pictures
// cover, "batches" in how many draw calls, "update_ms" how much of a frame
// is Engine::Frame (all but drawing), "cpu_ms" the CPU time of all threads
// a frame (the renderer's among them), "kept" the share of frames that
// copied a kept still layer instead of drawing what it holds.
// bench-libs: frontend
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bare/BareScreen.h"
#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/data/DataFile.h"
#include "core/platform/Device.h"
#include "core/platform/Input.h"
#include "core/platform/SdlPlatform.h"
#include "core/render/Cull.h"
#include "core/render/DrawList.h"
#include "core/scene/Scene.h"
#include "core/script/Hooks.h"
#include "core/script/Script.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/ui/Canvas.h"
#include "core/ui/EventSystem.h"
#include "core/util/Log.h"
#include "frontend/Setup.h"
#include "host/AdMediation.h"
#include "host/DesktopHost.h"
#include "host/HostApp.h"
#include "host/Setup.h"
#include "makeover/Setup.h"
#include "maker/Setup.h"
#include "services/Setup.h"
#include "shell/Setup.h"
#include "maker/ConsentScript.h"

using namespace core;

namespace {

namespace fs = std::filesystem;

struct World {
  fs::path dir;
  std::unique_ptr<Engine> engine;
  SdlPlatform* platform = nullptr;

  World() {
    dir = fs::temp_directory_path() / ("makeover_screen_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The engine first: the store, the data folder and the host are its.
    engine = std::make_unique<Engine>();
    DataFolder::SetOverride(dir);
    Preferences::Open(dir / "prefs.json");
    Device::SetLanguageOverride("en");
    Resources::SetRoot(MAKEOVER_ASSETS_DIR);
    host::ProgramHostOptions hostOptions;  // the desktop host, as the program has it
    hostOptions.scripted = true;
    host::SetUpProgramHost(hostOptions);
    HostHooks::SetMessageHandler([](std::string name, std::string text) { host::DeliverHostMessage(name, text); });
    // The game's component types, in layer order, as the program adds them.
    host::Register(engine->Types());
    maker::Register(engine->Types());
    services::Register(engine->Types());
    shell::Register(engine->Types());
    makeover::Register(engine->Types());
    frontend::Register(engine->Types());
    auto p = SdlPlatform::Create({.headless = true, .width = 1080, .height = 1920});
    platform = p.get();
    if (!platform) return;
    engine->SetPlatform(std::move(p));
    engine->AddSystem<EventSystem>();
    SceneFiles::LoadSceneList();
    SceneFiles::InstallProvider();
  }
  ~World() {
    engine.reset();  // with it the host, the hooks and the store
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // One frame of the game, drawn and finished.
  void Frame() {
    engine->Frame();
    Draw();
  }
  void Draw() {
    platform->DrawFrame();
    benchmark::DoNotOptimize(platform->ReadPixel(540, 960));
  }
  // Starts the game as the program does (the consent given at an earlier
  // start) and plays script commands (docs/scripting.md).
  bool Play(std::string_view commands) {
    maker::ConsentScript::StoreAnswer(true);
    Scenes::LoadScene(0);
    engine->Frame();
    Script script;
    std::string error;
    if (!Script::Parse(commands, "screen_bench", script, error)) {
      Log::Error(error);
      return false;
    }
    ScriptRunner runner(std::move(script));
    if (runner.Run(*engine, 100'000) == ScriptRunner::Status::Done) return true;
    Log::Error(runner.Message());
    return false;
  }
};

// CPU time of every thread of the process (the renderer's own among them):
// the work of a frame, less swayed than its wall time by a loaded machine.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <class Setup, class Step>
void Run(benchmark::State& state, Setup setUp, Step step) {
  World w;
  if (!w.platform) return state.SkipWithError("no headless screen");
  if (!setUp(w)) return state.SkipWithError("the screen did not come up");
  for (int i = 0; i < 10; ++i) w.Frame();  // textures and glyphs uploaded once
  DrawList list;
  Canvas::BuildDrawList(list, {1080, 1920});
  CullHidden(list, {1080, 1920});
  state.counters["screens"] = ScreensFilled(list, 0, list.batches.size(), {1080, 1920});
  state.counters["batches"] = static_cast<double>(list.batches.size());
  int n = 0;
  std::chrono::duration<double, std::milli> update{0};
  const double cpuStart = ProcessCpuMs();
  const int keptStart = w.platform->KeptLayerFrames();
  for (auto _ : state) {
    step(n++);
    auto start = std::chrono::steady_clock::now();
    w.engine->Frame();
    update += std::chrono::steady_clock::now() - start;
    w.Draw();
  }
  if (n > 0) state.counters["update_ms"] = update.count() / n;
  if (n > 0) state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / n;
  if (n > 0) state.counters["kept"] = static_cast<double>(w.platform->KeptLayerFrames() - keptStart) / n;
}

template <class Setup>
void Run(benchmark::State& state, Setup setUp) {
  Run(state, setUp, [](int) {});
}

// The baseline of every screen: SDL alone, one full-screen picture a frame.
void BM_BareFullScreenCopy(benchmark::State& state) {
  bench::BareScreen screen(true, 1080, 1920);
  if (!screen.Ok() || !screen.CopyFrame()) return state.SkipWithError("no headless screen");
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) screen.CopyFrame();
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareFullScreenCopy)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_EmptyFrame(benchmark::State& state) {
  Run(state, [](World&) { return true; });
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

constexpr const char* kMainPanel = "waitfor MainPanel.playBtn\nwait 2.5\n";  // past the buttons' pop-in

void BM_MainPanelFrame(benchmark::State& state) {
  Run(state, [](World& w) { return w.Play(kMainPanel); });
}
BENCHMARK(BM_MainPanelFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_SignInOverMainPanelFrame(benchmark::State& state) {
  Run(state, [](World& w) {
    return w.Play(std::string(kMainPanel) + "tap MainPanel.signBtn\nwaitfor SignPanel\nwait 1.5\n");
  });
}
BENCHMARK(BM_SignInOverMainPanelFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The finger picks up the lipstick brush and goes to and fro over the lips,
// where the play scripts paint them (tests/makeover/data/character_0.txt).
void BM_MakeoverDragFrame(benchmark::State& state) {
  auto finger = [](int n) {
    float t = static_cast<float>(n % 120) / 60.0f;  // two seconds there and back
    float along = t < 1 ? t : 2 - t;
    return Vector2{499 + 160 * along, 975 + 22 * std::sin(static_cast<float>(n) * 0.4f)};
  };
  Run(
      state,
      [&](World& w) {
        if (!w.Play(std::string(kMainPanel) +
                    "tap MainPanel.playBtn\nwaitfor MenuScript\nwait 1\ntap /Canvas/FrontMenu/MenuScreen/PlayBtn\n"
                    "tap CharacterSelectionScript.characterButtons[0]\nwait 1\nexpect scene GamePlay\nwait 0.6\n"
                    "tap /Canvas/PlayNavigator/Right\nexpect active /Canvas/ToolBar/Lipstick\nwait 0.6\n"
                    "tap /Canvas/ToolBar/Lipstick/Lipstick0\npress Tool14\n"))
          return false;
        for (int i = 0; i <= 30; ++i) {  // over to the lips
          Vector2 from = Input::MousePosition(), to = finger(0);
          Input::InjectPointer(0, PointerPhase::Moved, from + (to - from) * (static_cast<float>(i) / 30.0f));
          w.Frame();
        }
        return true;
      },
      [&](int n) { Input::InjectPointer(0, PointerPhase::Moved, finger(n)); });
}
BENCHMARK(BM_MakeoverDragFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// Bags falling, 2.5 s into the twenty seconds of rain.
void BM_LuckyBagRainFrame(benchmark::State& state) {
  Run(state, [](World& w) {
    return w.Play(std::string(kMainPanel) +
                  "host callAcceptOperate \"Lucky bag rain\"\nwaitfor FDYPanel.openBtn\nwaitreal 1\n"
                  "tap FDYPanel.openBtn\nwaitreal 2.5\n");
  });
}
BENCHMARK(BM_LuckyBagRainFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  Log::SetLevel(LogLevel::Error);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
