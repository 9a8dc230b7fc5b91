/*
 * Checks the recording's path, then writes a script header that tells how to replay the run, and
 * hands the recording itself to core's ScriptRecorder. Prepare must come first: it keeps the
 * options and the two flags that Start and Finish rely on. Without --record all three return at
 * once and touch nothing.
 */
#include "app/Recording.h"

#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/platform/Device.h"
#include "core/platform/SdlPlatform.h"
#include "core/script/Recorder.h"
#include "core/store/DataFolder.h"
#include "core/util/Log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
  return text;
}

}  // namespace

// Called after main has set the data folder override, since the prefs.json looked up here must be
// this run's own. The write test opens in append mode, so an existing file keeps its content for
// now.
bool Recording::Prepare(const Options& options, std::string& error) {
  options_ = options;
  wanted_ = !options.record.empty();
  if (!wanted_) return true;
  std::error_code ec;
  // Compares the files themselves, not the spelling of their paths; a recording that does not
  // exist yet just gives false, as ec takes the error instead of a throw.
  if (!options.script.empty() && fs::equivalent(options.record, options.script, ec)) {
    error = "--record would write over the script being played";
    return false;
  }
  // A path that cannot be written stops the program before anything runs.
  if (!std::ofstream(options.record, std::ios::out | std::ios::app)) {
    error = "--record: cannot write " + options.record.string();
    return false;
  }
  // Whether a replay from a fresh folder starts where this run did.
  freshData_ = !fs::exists(core::DataFolder::Resolve() / "prefs.json", ec);
  return true;
}

void Recording::Start(core::SdlPlatform& screen) {
  if (!wanted_) return;
  core::Vector2 size = screen.ScreenSize();
  // The size is the screen's own, as a desktop window may be fitted to the display. Seed 1 must
  // stay equal to main's kDefaultSeed, which a recorded run without --seed uses.
  std::string replay = "  makeover --headless --size " + std::to_string(static_cast<int>(size.x)) + "x" +
                       std::to_string(static_cast<int>(size.y)) + " --lang " + core::Device::SystemLanguage() +
                       " --seed " + std::to_string(options_.hasSeed ? options_.seed : 1);
  if (!options_.consent.empty()) replay += " --consent " + options_.consent;
  if (!options_.startScene.empty()) replay += " --scene " + options_.startScene;
  if (!options_.channel.empty()) replay += " --channel " + options_.channel.string();
  if (!options_.promoServer.empty()) replay += " --promo-server " + options_.promoServer;
  // Only the file name is kept, so the command is meant to be run from the recording's folder.
  replay += " --data-dir NEW-FOLDER --script " + options_.record.filename().string();
  std::vector<std::string> header = {
      "Recorded by makeover on " + Today() + ": the player's input and the host's answers.",
      "Replay it headless from a fresh data folder with",
      replay,
  };
  if (!freshData_)
    header.push_back("The data folder held progress when this was recorded: from a fresh one the replay may go elsewhere.");
  std::string error;
  // A failed start is only logged; the game goes on.
  if (!core::ScriptRecorder::Start(options_.record, header, error)) core::Log::Error(error);
}

void Recording::Finish(core::SdlPlatform& screen) {
  if (!wanted_) return;
  // The recorder picks the picture's path and calls back to have the screen saved there.
  std::string picture = core::ScriptRecorder::Finish([&screen](const fs::path& p) { return screen.SaveScreenshot(p); });
  if (!picture.empty())
    core::Log::Info("recorded " + options_.record.string() + "; the last screen is " +
                    (core::DataFolder::Path() / picture).string());
}

}  // namespace app
