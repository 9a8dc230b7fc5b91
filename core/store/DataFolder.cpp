/*
 * Works out the data folder afresh on each call, so a changed override or environment variable
 * counts from the next call on. Path() takes its answer from Resolve() and adds the creation; the
 * override and the last failure logged share one state object held by the engine.
 */
#include "core/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "core/Engine.h"
#include "core/util/Log.h"

namespace core {
namespace {

struct DataFolderState {
  std::filesystem::path folder;      // --data-dir
  std::filesystem::path lastFailed;  // said once
};

DataFolderState& DataFolderS() { return Engine::Get().Owned<DataFolderState>(); }
std::filesystem::path& Override() { return DataFolderS().folder; }

// An unset or empty HOME falls back to the user's passwd entry; an empty result sends
// DefaultFolder() to the working directory.
std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

std::filesystem::path DefaultFolder() {
  // XDG says relative values are to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path p(xdg);
    if (p.is_absolute()) return p / "makeover";
  }
  std::filesystem::path home = HomeFolder();
  if (home.empty()) {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : here) / ".makeover";
  }
  return home / ".local" / "share" / "makeover";
}

}  // namespace

std::filesystem::path DataFolder::Resolve() { return Override().empty() ? DefaultFolder() : Override(); }

std::filesystem::path DataFolder::Path() {
  std::filesystem::path folder = Resolve();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    // Overwrites whatever the check above left in `ec`, so only a failed creation is logged.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      // Only the latest failed folder is remembered: failures on A, A, B, A log three times.
      if (DataFolderS().lastFailed != folder) {
        DataFolderS().lastFailed = folder;
        Log::Error("data folder " + folder.string() + " cannot be created: " + ec.message());
      }
    }
  }
  return folder;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) { Override() = folder; }

}  // namespace core
