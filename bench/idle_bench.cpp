// Idle: the CPU the program uses, in cores, over 10 s of a static main panel
// in a window on the X display bench/run starts (on a phone this is the
// battery), against the bare SDL program waiting for events in the same
// window. The game first settles for 3 s after the panel is up. The X
// server's share (what presenting costs the display) is reported beside it
// when bench/run says which process it is (BENCH_XVFB_PID).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Spawn.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSeconds = 10;

const fs::path& Work() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("makeover_idle_bench_" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::ofstream(d / "idle.txt") << "waitfor MainPanel.playBtn 60\nwaitreal 3\nlog settled\nwaitreal 3600\n";
    return d;
  }();
  return dir;
}

// Starts it, waits for `ready` on its output, then measures its CPU over kSeconds.
void Idle(benchmark::State& state, const std::string& program, std::vector<std::string> args, const std::string& ready) {
  if (!bench::HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb)");
  for (auto _ : state) {
    bench::Env env = bench::QuietEnv(true);
    env["XDG_CACHE_HOME"] = (Work() / "cache").string();
    bench::Child child(program, args, env, true);
    if (!child.Started() || !child.WaitForLine(ready, 90)) return state.SkipWithError("it did not come up");
    const char* x = std::getenv("BENCH_XVFB_PID");
    pid_t xPid = x ? static_cast<pid_t>(std::atol(x)) : 0;
    auto t0 = std::chrono::steady_clock::now();
    double cpu0 = child.CpuSeconds(), x0 = xPid > 0 ? bench::CpuSeconds(xPid) : -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    double cpu1 = child.CpuSeconds(), x1 = xPid > 0 ? bench::CpuSeconds(xPid) : -1;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
    if (x0 >= 0 && x1 >= 0) state.counters["display_cores"] = (x1 - x0) / took.count();
    child.Terminate();
    if (child.Wait() != 0) return state.SkipWithError("it did not end cleanly on SIGTERM");
    state.SetIterationTime(took.count());
    state.counters["cores"] = (cpu1 - cpu0) / took.count();
  }
}

void BM_IdleBareWindow(benchmark::State& state) { Idle(state, BARE_SDL_PROGRAM, {"--wait"}, "ready"); }
BENCHMARK(BM_IdleBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleMainPanelWindow(benchmark::State& state) {
  Idle(state, MAKEOVER_PROGRAM,
       {"--size", "1080x1920", "--lang", "en", "--consent", "yes", "--data-dir", (Work() / "data").string(), "--script",
        (Work() / "idle.txt").string()},
       "script: settled");
}
BENCHMARK(BM_IdleMainPanelWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndClean(argc, argv, Work()); }
