// A data folder that cannot take writes (read-only, or a full disk): each
// write ends without effect and one log line, the good files already there
// stay byte for byte, nothing half-written is left, and the game runs on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FaultSupport.h"
#include "core/Engine.h"
#include "core/platform/Device.h"
#include "core/platform/ImageFile.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/util/Log.h"

namespace {

using fault::Folder;
namespace fs = std::filesystem;

std::vector<unsigned char> Pixels(int w, int h, unsigned char shade) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : shade + i % 7);
  return px;
}

// The player's data as a previous run left it.
void GoodFiles(const fs::path& dir) {
  core::Log::SetLevel(core::LogLevel::Off);
  core::DataFolder::SetOverride(dir);
  core::Preferences::Open(dir / "prefs.json");
  core::Preferences::SetInt("ZoripCoins", 100);
  core::Preferences::SetString("SignInArr", "[]");
  core::Preferences::Save();
  auto px = Pixels(64, 64, 40);
  core::WritePngFile(dir / "shot.png", px.data(), 64, 64);
  core::Device::LogEvent("start", "ok");
  core::Log::SetLevel(core::LogLevel::Info);
}

std::string Describe(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::string out;
  for (auto& [name, bytes] : after) {
    auto it = before.find(name);
    if (it == before.end()) out += "  new file " + name + " (" + std::to_string(bytes.size()) + " bytes)\n";
    else if (it->second != bytes) out += "  " + name + " changed\n";
  }
  for (auto& [name, bytes] : before)
    if (!after.count(name)) out += "  " + name + " is gone\n";
  return out;
}

struct Write {
  const char* name;
  const char* mustSay;  // the log line says this (names the file or what failed)
  std::function<bool(const fs::path& dir)> run;  // false: it reported a failure
};

const std::vector<Write>& Writes() {
  static const std::vector<Write> writes = {
      {"preferences save", "preferences not saved",
       [](const fs::path& dir) {
         core::Preferences::Open(dir / "prefs.json");
         // Every reward saves: the trouble is said once, not at each save.
         bool saved = false;
         for (int coins = 997; coins <= 999; ++coins) {
           core::Preferences::SetInt("ZoripCoins", coins);
           saved = core::Preferences::Save() || saved;
         }
         // Kept in memory for a later try, and the player is to be told once.
         const bool told = core::Preferences::TakeUnsavedNotice() && !core::Preferences::TakeUnsavedNotice();
         return saved || !told || core::Preferences::GetInt("ZoripCoins", 0) != 999;
       }},
      {"screenshot over an old one", "shot.png",
       [](const fs::path& dir) {
         auto px = Pixels(16, 16, 200);
         return core::WritePngFile(dir / "shot.png", px.data(), 16, 16);
       }},
      {"new screenshot", "new.png",
       [](const fs::path& dir) {
         auto px = Pixels(300, 300, 90);
         return core::WritePngFile(dir / "new.png", px.data(), 300, 300);
       }},
      {"event log line", "events.log",
       [](const fs::path&) {
         core::Device::LogEvent("fault", std::string(9000, 'x'));  // more than the page left over
         return true;  // no result: the log line and the file tell
       }},
  };
  return writes;
}

class DataFolderFault : public ::testing::TestWithParam<Folder> {
 protected:
  core::Engine engine;  // the store and the data folder live in it
  fault::TempDir tmp;
  fs::path dir = tmp.Path() / "data";
  void SetUp() override { fs::create_directories(dir); }
};

TEST_P(DataFolderFault, EachWriteFailsAloneWithOneLineAndKeepsTheGoodFiles) {
  for (const Write& w : Writes()) {
    SCOPED_TRACE(w.name);
    auto r = fault::InFaultyFolder(
        dir, GetParam(), [&] { GoodFiles(dir); },
        [&] {
          std::string problems;
          auto before = fault::Snapshot(dir);
          core::LogCapture log;
          bool reported = !w.run(dir);
          auto lines = fault::Complaints(log.Text());
          if (w.name != std::string("event log line") && !reported) problems += "reported success\n";
          if (lines.size() != 1) problems += "expected one log line, got:\n" + log.Text();
          else if (lines[0].find(w.mustSay) == std::string::npos) problems += "the line does not say what failed: " + lines[0] + "\n";
          std::string changes = Describe(before, fault::Snapshot(dir));
          if (!changes.empty()) problems += "the folder changed:\n" + changes;
          return problems;
        });
    EXPECT_TRUE(r.ran) << r.how;
    EXPECT_EQ(r.problems, "") << "(" << r.how << ")";
  }
}

TEST_P(DataFolderFault, TheProgramRunsOnAndKeepsTheGoodFiles) {
  const fs::path program = fault::ProgramPath();
  if (program.empty()) GTEST_SKIP() << "the program is not built";
  const fs::path script = tmp.Path() / "shot.txt";
  fault::WriteAll(script, "wait 0.1\nscreenshot shot.png\n");

  auto r = fault::InFaultyFolder(
      dir, GetParam(), [&] { GoodFiles(dir); },
      [&] {
        std::string problems;
        auto before = fault::Snapshot(dir);
        auto plain = fault::RunProgram({"--data-dir", dir.string(), "--size", "360x640", "--frames", "120"});
        if (plain.status != 0) problems += "frames run: status " + std::to_string(plain.status) + "\n" + plain.output;
        auto shot = fault::RunProgram({"--data-dir", dir.string(), "--size", "360x640", "--script", script.string()});
        if (shot.status != 1) problems += "screenshot run: status " + std::to_string(shot.status) + "\n" + shot.output;
        if (shot.output.find("shot.png") == std::string::npos) problems += "the failed screenshot is not named:\n" + shot.output;
        for (const auto* run : {&plain, &shot}) {
          // One line about saving per run, however often the game saves.
          size_t said = 0;
          for (size_t at = 0; (at = run->output.find("preferences not saved", at)) != std::string::npos; ++at) ++said;
          if (said != 1) problems += std::to_string(said) + " lines about saving:\n" + run->output;
        }
        for (const auto* run : {&plain, &shot})
          if (run->output.find("runtime error") != std::string::npos ||
              run->output.find("AddressSanitizer") != std::string::npos)
            problems += "sanitizer report:\n" + run->output;
        std::string changes = Describe(before, fault::Snapshot(dir));
        if (!changes.empty()) problems += "the folder changed:\n" + changes;
        return problems;
      });
  EXPECT_TRUE(r.ran) << r.how;
  EXPECT_EQ(r.problems, "") << "(" << r.how << ")";
}

INSTANTIATE_TEST_SUITE_P(Folders, DataFolderFault, ::testing::Values(Folder::ReadOnly, Folder::Full),
                         [](const auto& info) { return std::string(info.param == Folder::Full ? "Full" : "ReadOnly"); });

// A preference file broken between runs: the program starts, and the
// player's bytes are still in the folder (as the file, or kept aside).
TEST(CorruptPreferences, TheProgramStartsAndTheBytesSurvive) {
  const fs::path program = fault::ProgramPath();
  if (program.empty()) GTEST_SKIP() << "the program is not built";
  fault::TempDir tmp;
  const std::string broken = "{\"version\":1,\"ints\":{\"ZoripCoins\":5";
  fault::WriteAll(tmp.Path() / "prefs.json", broken);
  auto run = fault::RunProgram({"--data-dir", tmp.Path().string(), "--size", "360x640", "--frames", "120"});
  EXPECT_EQ(run.status, 0) << run.output;
  bool kept = false;
  for (auto& [name, bytes] : fault::Snapshot(tmp.Path())) kept = kept || bytes == broken;
  EXPECT_TRUE(kept) << "the broken file's bytes are lost";
  EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
}

}  // namespace
