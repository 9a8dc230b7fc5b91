#include "app/Reset.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"

namespace app {

int RunReset() {
  namespace fs = std::filesystem;
  const fs::path prefs = core::DataFolder::Resolve() / "prefs.json";
  std::error_code ec;
  if (!fs::exists(prefs, ec)) {
    std::printf("makeover: no progress in %s, nothing to clear\n", prefs.parent_path().c_str());
    return 0;
  }
  std::printf(
      "This clears the progress kept in %s:\n"
      "coins, stamina, the daily sign-in, unlocked characters, tools and skins, and the settings.\n"
      "Saved pictures stay. Type yes to clear it: ",
      prefs.c_str());
  std::fflush(stdout);
  std::string answer;
  if (!std::getline(std::cin, answer)) answer.clear();
  while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
  if (answer != "yes") {
    std::printf("makeover: nothing cleared\n");
    return 1;
  }
  // Through the store itself: the emptied file replaces the old one whole
  // (one it cannot read is kept aside first, or left alone and not saved over).
  core::Preferences::Open(prefs);
  core::Preferences::DeleteAll();
  if (!core::Preferences::Save()) {
    std::fprintf(stderr, "makeover: %s could not be written; nothing cleared\n", prefs.c_str());
    return 1;
  }
  std::printf("makeover: progress cleared\n");
  return 0;
}

}  // namespace app
