// Cold start of the program, headless at 1080x1920: from the spawn until the
// main panel's play button takes taps (a script waits for it, then quits),
// against a run that only prints --help (process start, dynamic linking and
// exit, in the same run). Each iteration starts from an empty data folder, as
// a first launch does.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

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

// Runs the program with these arguments, output to /dev/null; its exit status.
int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  std::string program = MAKEOVER_PROGRAM;
  argv.push_back(program.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void QuietHeadless() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("MAKEOVER_LOG", "error", 1);
}

// Seconds one run takes; negative when it did not end with status 0.
template <class F>
double Seconds(F run) {
  auto start = std::chrono::steady_clock::now();
  int status = run();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return status == 0 ? took.count() : -1;
}

int Help() { return Run({"--help"}); }

int ColdStart() {
  static int n = 0;
  fs::path data = Work() / ("data" + std::to_string(n++));
  fs::remove_all(data);
  return Run({"--headless", "--size", "1080x1920", "--lang", "en", "--consent", "yes", "--data-dir", data.string(), "--script",
              (Work() / "main_panel.txt").string()});
}

void BM_HelpRun(benchmark::State& state) {
  QuietHeadless();
  for (auto _ : state) {
    double s = Seconds(Help);
    if (s < 0) return state.SkipWithError("--help did not end with status 0");
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_HelpRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Each iteration also runs --help right before, so the ratio compares runs
// made under the same load.
void BM_ColdStartToMainPanel(benchmark::State& state) {
  QuietHeadless();
  double cold = 0, help = 0;
  for (auto _ : state) {
    double h = Seconds(Help);
    double c = Seconds(ColdStart);
    if (h < 0 || c < 0) return state.SkipWithError("a run did not end with status 0");
    help += h;
    cold += c;
    state.SetIterationTime(c);
  }
  if (help > 0) state.counters["vs_help"] = cold / help;
}
BENCHMARK(BM_ColdStartToMainPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
