// Start of the program at 1080x1920: from the spawn until the main panel's
// play button takes taps (a script waits for it, says so and quits), against
// the bare SDL program opening the same screen and presenting one frame (to
// the line it prints after that frame). The ...ToExit starts and the bare
// open runs time both until their process ended instead. A first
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
// not print it or its status was not 0. `terminate`: ended by SIGTERM
// once it did (the bare program waits for that).
double RunUntilLine(const std::string& program, std::vector<std::string> args, const bench::Env& env,
                    const std::string& line, bool terminate) {
  bench::Child c(program, std::move(args), env, true);
  if (!c.Started() || !c.WaitForLine(line, 60)) return -1;
  double ready = c.SinceSpawn();
  if (terminate) c.Terminate();
  return c.Wait() == 0 ? ready : -1;
}

Folders Fresh(bool window) {
  static int n = 0;
  Folders f{Work() / ("run" + std::to_string(n++)), window};
  fs::remove_all(f.home);
  return f;
}

// One run of the bare program: to its end, or (`ready`) to the line it
// prints after its frame; negative when it failed.
double Bare(const Folders& f, bool ready) {
  if (!ready) return bench::RunSeconds(BARE_SDL_PROGRAM, f.Bare(), f.Env());
  return RunUntilLine(BARE_SDL_PROGRAM, f.Bare(true), f.Env(), "ready", true);
}

// One start: to its end, or (`ready`) to the line its script prints once
// the play button is there.
double Game(const Folders& f, bool ready) {
  if (!ready) return bench::RunSeconds(MAKEOVER_PROGRAM, f.Game(), f.Env());
  return RunUntilLine(MAKEOVER_PROGRAM, f.Game(), f.Env(), "script: tappable", false);
}

void BareOpen(benchmark::State& state, bool window, bool ready) {
  if (window && !bench::HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb)");
  Folders f = Fresh(window);
  for (auto _ : state) {
    double b = Bare(f, ready);
    if (b < 0) return state.SkipWithError("the bare program did not end with status 0");
    state.SetIterationTime(b);
  }
}

// Each iteration: a bare run, then the start, on the same clock; `second`
// starts once first, untimed, and then again and again from the folders it
// left.
void Start(benchmark::State& state, bool window, bool second, bool ready) {
  if (window && !bench::HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb)");
  Folders f = Fresh(window);
  if (second && bench::RunSeconds(MAKEOVER_PROGRAM, f.Game(), f.Env()) < 0)
    return state.SkipWithError("the first start did not end with status 0");
  double bare = 0, game = 0;
  for (auto _ : state) {
    if (!second) f = Fresh(window);
    double b = Bare(f, ready);
    double g = Game(f, ready);
    if (b < 0 || g < 0) return state.SkipWithError("a run did not end with status 0");
    bare += b;
    game += g;
    state.SetIterationTime(g);
  }
  if (bare > 0) state.counters["vs_bare"] = game / bare;
}

// To a tappable main panel (the bare program: to its first frame).
void BM_BareReadyHeadless(benchmark::State& state) { BareOpen(state, false, true); }
void BM_FirstStartHeadless(benchmark::State& state) { Start(state, false, false, true); }
void BM_SecondStartHeadless(benchmark::State& state) { Start(state, false, true, true); }
void BM_BareReadyWindow(benchmark::State& state) { BareOpen(state, true, true); }
void BM_FirstStartWindow(benchmark::State& state) { Start(state, true, false, true); }
void BM_SecondStartWindow(benchmark::State& state) { Start(state, true, true, true); }
// The same starts to the end of the process.
void BM_BareOpenHeadless(benchmark::State& state) { BareOpen(state, false, false); }
void BM_FirstStartHeadlessToExit(benchmark::State& state) { Start(state, false, false, false); }
void BM_SecondStartHeadlessToExit(benchmark::State& state) { Start(state, false, true, false); }
void BM_BareOpenWindow(benchmark::State& state) { BareOpen(state, true, false); }
void BM_FirstStartWindowToExit(benchmark::State& state) { Start(state, true, false, false); }
void BM_SecondStartWindowToExit(benchmark::State& state) { Start(state, true, true, false); }
#define STARTUP_BENCHMARK(name) BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)
STARTUP_BENCHMARK(BM_BareReadyHeadless);
STARTUP_BENCHMARK(BM_FirstStartHeadless);
STARTUP_BENCHMARK(BM_SecondStartHeadless);
STARTUP_BENCHMARK(BM_BareReadyWindow);
STARTUP_BENCHMARK(BM_FirstStartWindow);
STARTUP_BENCHMARK(BM_SecondStartWindow);
STARTUP_BENCHMARK(BM_BareOpenHeadless);
STARTUP_BENCHMARK(BM_FirstStartHeadlessToExit);
STARTUP_BENCHMARK(BM_SecondStartHeadlessToExit);
STARTUP_BENCHMARK(BM_BareOpenWindow);
STARTUP_BENCHMARK(BM_FirstStartWindowToExit);
STARTUP_BENCHMARK(BM_SecondStartWindowToExit);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndClean(argc, argv, Work()); }
