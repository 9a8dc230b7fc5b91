// Start of the program at 1080x1920: from the spawn until the main panel's
// play button takes taps (a script waits for it, says so and quits), against
// the bare SDL program opening the same screen and presenting one frame. Two
// clocks: to the line saying so against the bare program's line after its
// frame (counter ready_vs_bare), and to each one's exit (vs_bare). A first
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
    std::ofstream(d / "main_panel.txt") << "waitfor MainPanel.playBtn 60\nlog tappable\nquit\n";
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
  std::vector<std::string> Bare(bool wait = false) const {
    std::vector<std::string> args;
    if (!window) args.push_back("--headless");
    if (wait) args.push_back("--wait");
    return args;
  }
  bench::Env Env() const {
    bench::Env env = bench::QuietEnv(window);
    env["XDG_CACHE_HOME"] = (home / "cache").string();
    return env;
  }
};

// Seconds from the spawn until the program printed `line` (the game's script
// or the bare program after its frame), then its end; negative when it did
// not print it or its status was not 0. `exit`: the seconds to its end.
double RunUntilLine(const std::string& program, std::vector<std::string> args, const bench::Env& env,
                    const std::string& line, bool terminate, double* exit = nullptr) {
  bench::Child c(program, std::move(args), env, true);
  if (!c.Started() || !c.WaitForLine(line, 60)) return -1;
  double ready = c.SinceSpawn();
  if (terminate) c.Terminate();
  if (c.Wait() != 0) return -1;
  if (exit) *exit = c.Seconds();
  return ready;
}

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
  double bare = 0, game = 0, bareReady = 0, gameReady = 0;
  for (auto _ : state) {
    if (!second) f = Fresh(window);
    double b = bench::RunSeconds(BARE_SDL_PROGRAM, f.Bare(), f.Env());
    double br = RunUntilLine(BARE_SDL_PROGRAM, f.Bare(true), f.Env(), "ready", true);
    double g = 0;
    double gr = RunUntilLine(MAKEOVER_PROGRAM, f.Game(), f.Env(), "script: tappable", false, &g);
    if (b < 0 || br < 0 || gr < 0) return state.SkipWithError("a run did not end with status 0");
    bare += b;
    game += g;
    bareReady += br;
    gameReady += gr;
    state.SetIterationTime(g);
  }
  if (bare > 0) state.counters["vs_bare"] = game / bare;
  if (bareReady > 0) state.counters["ready_vs_bare"] = gameReady / bareReady;
  state.counters["ready_ms"] = 1000 * gameReady / static_cast<double>(state.iterations());
  state.counters["bare_ready_ms"] = 1000 * bareReady / static_cast<double>(state.iterations());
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
