// The game killed at any moment while it saves: a reward loop (coins through
// BrawnManager, saved at every reward) and a storm of settings switches,
// each killed with SIGKILL at a random moment, 1,000 times over one data
// folder. After each kill the next launch must open the file (no torn file,
// nothing set aside), find every reward the game had finished crediting, and
// find one whole generation of the switches.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "FaultSupport.h"
#include "core/Engine.h"
#include "core/store/Preferences.h"
#include "core/util/Log.h"
#include "shell/BrawnManager.h"
#include "shell/SettingPanel.h"

namespace {

namespace fs = std::filesystem;
using core::Preferences;

constexpr std::string_view kStormKey = "SwitchStorm";  // how many switches were saved

struct Report {
  char kind;  // 'C' coins credited and saved, 'S' switches saved
  int32_t value;
};

void Send(int fd, char kind, int value) {
  Report r{kind, value};
  if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(4);
}

// The game's side: credits rewards and flips switches until it is killed.
// A report is sent only once the call that saved has returned.
[[noreturn]] void Play(const fs::path& file, int fd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  core::Log::SetLevel(core::LogLevel::Off);
  Preferences::Open(file);
  auto& bm = shell::BrawnManager::Instance();
  bm.Forget();
  for (;;) {
    bm.AddCoins(500);
    Send(fd, 'C', bm.Coins());
    for (int i = 0; i < 3; ++i) {
      const int storm = Preferences::GetInt(kStormKey, 0) + 1;
      Preferences::SetInt(shell::SettingPanel::kMusicKey, storm % 2);
      Preferences::SetInt(shell::SettingPanel::kSoundKey, (storm + 1) % 2);
      Preferences::SetInt(kStormKey, storm);
      if (Preferences::Save()) Send(fd, 'S', storm);
    }
  }
}

TEST(KilledWhileSaving, AThousandKillsTearNoFileAndLoseNoReward) {
  core::Engine engine;
  // A kill leaves the page cache whole: what it can tear are the file's bytes
  // and names, not the disk's. In memory the thousands of disk flushes the
  // saves make cost nothing (on a disk they were most of this test's time).
  std::error_code ec;
  fault::TempDir tmp(::access("/dev/shm", W_OK) == 0 && fs::is_directory("/dev/shm", ec) ? "/dev/shm" : "");
  const fs::path file = tmp.Path() / "prefs.json";
  std::mt19937 rng(20240501);
  // Killed after a random number of finished saves (0: while starting), then
  // a random moment later: the test waits for the game, not for the clock.
  std::uniform_int_distribution<int> reportsFirst(0, 8);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  constexpr int kRounds = 1000;
  int confirmedCoins = 0, confirmedStorm = 0;
  int torn = 0, lost = 0, failedRestarts = 0, roundsWithSaves = 0;
  std::string firstProblem;
  auto problem = [&](int& counter, int round, const std::string& what) {
    ++counter;
    if (firstProblem.empty()) firstProblem = "round " + std::to_string(round) + ": " + what;
  };

  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      Play(file, fds[1]);
    }
    ::close(fds[1]);
    bool saved = false;
    auto take = [&](const Report& r) {
      if (r.kind == 'C') confirmedCoins = r.value;
      if (r.kind == 'S') confirmedStorm = r.value;
      saved = true;
    };
    Report r;
    for (int n = reportsFirst(rng); n > 0 && ::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r); --n)
      take(r);
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself in round " << round;
    while (::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) take(r);
    ::close(fds[0]);
    roundsWithSaves += saved;

    // The next launch.
    if (!fs::exists(file)) {
      if (confirmedCoins > 0) problem(lost, round, "the file is gone");
      continue;
    }
    core::LogCapture log;
    if (!Preferences::Open(file)) {
      problem(failedRestarts, round, "the file does not open: " + log.Text());
      continue;
    }
    for (auto& e : fs::directory_iterator(tmp.Path())) {
      const std::string name = e.path().filename().string();
      if (name != "prefs.json") problem(torn, round, "left behind: " + name);
    }
    const int coins = Preferences::GetInt("ZoripCoins", 0);
    const int storm = Preferences::GetInt(kStormKey, 0);
    // At most one save finished after its report could be sent.
    if (coins < confirmedCoins) problem(lost, round, std::to_string(confirmedCoins - coins) + " coins lost");
    if (coins > confirmedCoins + 500) problem(torn, round, "coins from nowhere");
    if (storm < confirmedStorm || storm > confirmedStorm + 1) problem(torn, round, "switch generation off");
    // Both switches belong to the generation the file names (none before the first).
    if (Preferences::GetInt(shell::SettingPanel::kMusicKey, -1) != (storm ? storm % 2 : -1) ||
        Preferences::GetInt(shell::SettingPanel::kSoundKey, -1) != (storm ? (storm + 1) % 2 : -1))
      problem(torn, round, "switches of two generations");
    confirmedCoins = coins;
    confirmedStorm = storm;
  }
  EXPECT_EQ(torn, 0) << firstProblem;
  EXPECT_EQ(lost, 0) << firstProblem;
  EXPECT_EQ(failedRestarts, 0) << firstProblem;
  EXPECT_GT(roundsWithSaves, kRounds / 4) << "the game rarely got a save done before the kill";
  RecordProperty("coins", confirmedCoins);
  RecordProperty("switches", confirmedStorm);
  std::printf("%d kills, %d rounds with saves, %d coins and %d switch saves kept\n", kRounds, roundsWithSaves,
              confirmedCoins, confirmedStorm);

  // The program itself starts on what is left and shows the balance.
  const fs::path program = fault::ProgramPath();
  if (program.empty()) return;
  const fs::path script = tmp.Path() / "check.txt";
  fault::WriteAll(script, "waitfor MainPanel.coins\nexpect pref ZoripCoins " + std::to_string(confirmedCoins) +
                              "\nexpect text MainPanel.coins " + std::to_string(confirmedCoins) + "\n");
  const fs::path data = tmp.Path() / "data";
  fs::create_directories(data);
  fs::copy_file(file, data / "prefs.json");
  auto run = fault::RunProgram({"--data-dir", data.string(), "--size", "360x640", "--script", script.string()});
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
