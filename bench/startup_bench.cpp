// Start of the program at 1080x1920: from the spawn until the main panel's
// play button takes taps (a script waits for it, then quits), against the
// bare SDL program opening the same screen and presenting one frame. Each
// iteration runs the bare program, then a first start (empty data and cache
// folders, as on a new phone), then a second start (the same folders, as
// the next day), so the ratios compare runs made under the same load.
// Headless, and in a window on the X display bench/run starts (textures
// uploaded, as a player sees it).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Spawn.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Work() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("makeover_startup_bench_" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::ofstream(d / "main_panel.txt") << "waitfor MainPanel.playBtn 60\nquit\n";
    return d;
  }();
  return dir;
}

void Start(benchmark::State& state, bool window) {
  if (window && !bench::HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb)");
  double bare = 0, first = 0, second = 0;
  int n = 0;
  for (auto _ : state) {
    fs::path home = Work() / ((window ? "window" : "headless") + std::to_string(n++));
    fs::remove_all(home);
    bench::Env env = bench::QuietEnv(window);
    env["XDG_CACHE_HOME"] = (home / "cache").string();
    std::vector<std::string> game = {"--size", "1080x1920", "--lang", "en", "--consent", "yes",
                                     "--data-dir", (home / "data").string(), "--script", (Work() / "main_panel.txt").string()};
    std::vector<std::string> bareArgs;
    if (!window) {
      game.insert(game.begin(), "--headless");
      bareArgs.push_back("--headless");
    }
    double b = bench::RunSeconds(BARE_SDL_PROGRAM, bareArgs, env);
    double f = bench::RunSeconds(MAKEOVER_PROGRAM, game, env);
    double s = bench::RunSeconds(MAKEOVER_PROGRAM, game, env);
    if (b < 0 || f < 0 || s < 0) return state.SkipWithError("a run did not end with status 0");
    bare += b;
    first += f;
    second += s;
    state.SetIterationTime(s);
  }
  if (bare <= 0) return;
  state.counters["bare_ms"] = 1e3 * bare / n;
  state.counters["first_ms"] = 1e3 * first / n;
  state.counters["first_vs_bare"] = first / bare;
  state.counters["second_vs_bare"] = second / bare;
}

void BM_StartHeadless(benchmark::State& state) { Start(state, false); }
BENCHMARK(BM_StartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartWindow(benchmark::State& state) { Start(state, true); }
BENCHMARK(BM_StartWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Work(), ec);
  return 0;
}
