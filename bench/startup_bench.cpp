// Start of the program at 1080x1920: from the spawn until the main panel's
// play button takes taps (a script waits for it, then quits), against the
// bare SDL program opening the same screen and presenting one frame. A first
// start has empty data and cache folders (a new phone); a second start finds
// the folders a first start left (any later start). Each start is paired with a
// bare run made right before it, so the ratio (vs_bare) compares runs made
// under the same load. Headless, and in a window on the X display bench/run
// starts (textures uploaded, as a player sees it).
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

struct Folders {
  fs::path home;
  bool window;
  std::vector<std::string> Game() const {
    std::vector<std::string> args = {"--size", "1080x1920", "--lang", "en", "--consent", "yes", "--data-dir",
                                     (home / "data").string(), "--script", (Work() / "main_panel.txt").string()};
    if (!window) args.insert(args.begin(), "--headless");
    return args;
  }
  std::vector<std::string> Bare() const { return window ? std::vector<std::string>{} : std::vector<std::string>{"--headless"}; }
  bench::Env Env() const {
    bench::Env env = bench::QuietEnv(window);
    env["XDG_CACHE_HOME"] = (home / "cache").string();
    return env;
  }
};

Folders Fresh(bool window) {
  static int n = 0;
  Folders f{Work() / ("run" + std::to_string(n++)), window};
  fs::remove_all(f.home);
  return f;
}

void BareOpen(benchmark::State& state, bool window) {
  if (window && !bench::HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb)");
  Folders f = Fresh(window);
  for (auto _ : state) {
    double b = bench::RunSeconds(BARE_SDL_PROGRAM, f.Bare(), f.Env());
    if (b < 0) return state.SkipWithError("the bare program did not end with status 0");
    state.SetIterationTime(b);
  }
}

// Each iteration: a bare run, then the start; `second` starts once first,
// untimed, and then again and again from the folders it left.
void Start(benchmark::State& state, bool window, bool second) {
  if (window && !bench::HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb)");
  Folders f = Fresh(window);
  if (second && bench::RunSeconds(MAKEOVER_PROGRAM, f.Game(), f.Env()) < 0)
    return state.SkipWithError("the first start did not end with status 0");
  double bare = 0, game = 0;
  for (auto _ : state) {
    if (!second) f = Fresh(window);
    double b = bench::RunSeconds(BARE_SDL_PROGRAM, f.Bare(), f.Env());
    double g = bench::RunSeconds(MAKEOVER_PROGRAM, f.Game(), f.Env());
    if (b < 0 || g < 0) return state.SkipWithError("a run did not end with status 0");
    bare += b;
    game += g;
    state.SetIterationTime(g);
  }
  if (bare > 0) state.counters["vs_bare"] = game / bare;
}

void BM_BareOpenHeadless(benchmark::State& state) { BareOpen(state, false); }
void BM_FirstStartHeadless(benchmark::State& state) { Start(state, false, false); }
void BM_SecondStartHeadless(benchmark::State& state) { Start(state, false, true); }
void BM_BareOpenWindow(benchmark::State& state) { BareOpen(state, true); }
void BM_FirstStartWindow(benchmark::State& state) { Start(state, true, false); }
void BM_SecondStartWindow(benchmark::State& state) { Start(state, true, true); }
BENCHMARK(BM_BareOpenHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstStartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SecondStartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareOpenWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstStartWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SecondStartWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndClean(argc, argv, Work()); }
