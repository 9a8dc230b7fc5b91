#pragma once
// Spawning the game (or the bare SDL program) from a benchmark: its own
// environment on top of ours, output to /dev/null or a pipe, its wall time,
// and the CPU time its threads used.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

using Env = std::map<std::string, std::string>;

// CPU seconds (user + system, all threads) a process has used so far; -1
// when it is gone.
inline double CpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {  // fields 14 and 15 of proc(5)
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The variables a child needs to run quietly: headless offscreen, or in a
// window on the X display bench/run started (DISPLAY); no sound card either way.
inline Env QuietEnv(bool window) {
  return {{"SDL_VIDEODRIVER", window ? "x11" : "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"MAKEOVER_LOG", "error"}};
}

inline bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

class Child {
 public:
  // Starts `program args...`; with `pipeOut` its standard output can be read
  // with WaitForLine, otherwise it goes to /dev/null (standard error always does).
  Child(const std::string& program, std::vector<std::string> args, const Env& env, bool pipeOut = false) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (!env.count(v.substr(0, v.find('=')))) vars.push_back(v);
    }
    for (auto& [k, v] : env) vars.push_back(k + "=" + v);
    std::vector<char*> envp, argv;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string prog = program;
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2] = {-1, -1};
    if (pipeOut && ::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    if (pipeOut) posix_spawn_file_actions_adddup2(&io, fds[1], 1);
    else posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    start_ = std::chrono::steady_clock::now();
    if (posix_spawn(&pid_, prog.c_str(), &io, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&io);
    if (pipeOut) {
      ::close(fds[1]);
      out_ = fds[0];
    }
  }
  ~Child() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (out_ >= 0) ::close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Reads its output until a line equal to `line`; false at its end or
  // after `seconds`.
  bool WaitForLine(const std::string& line, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string buf;
    while (out_ >= 0) {
      for (size_t nl; (nl = buf.find('\n')) != std::string::npos; buf.erase(0, nl + 1))
        if (buf.compare(0, nl, line) == 0 && nl == line.size()) return true;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char chunk[4096];
      ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buf.append(chunk, static_cast<size_t>(n));
    }
    return false;
  }

  double CpuSeconds() const;

  // Waits for its end: its exit status (-1 when it did not exit by itself).
  int Wait() {
    int status = 0;
    waited_ = true;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
    elapsed_ = std::chrono::steady_clock::now() - start_;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Terminate() const {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  // Wall seconds from the spawn to its end (after Wait).
  double Seconds() const { return elapsed_.count(); }
  // Wall seconds from the spawn to now (say, when a line was read).
  double SinceSpawn() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool waited_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::duration<double> elapsed_{0};
};

inline double Child::CpuSeconds() const { return bench::CpuSeconds(pid_); }

// Runs it to its end; the wall seconds, or negative when its status was not 0.
inline double RunSeconds(const std::string& program, std::vector<std::string> args, const Env& env) {
  Child c(program, std::move(args), env);
  if (!c.Started()) return -1;
  return c.Wait() == 0 ? c.Seconds() : -1;
}

// The main of a benchmark program that spawns: runs the benchmarks, then
// removes its scratch folder.
inline int RunAndClean(int argc, char** argv, const std::filesystem::path& scratch) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return 0;
}

}  // namespace bench
