#include "core/platform/FontLookup.h"

#include <system_error>
#include <filesystem>

namespace core {

// The page has no fontconfig; the build packs the font (cut down to the
// letters the game can show) into the data file at this path.
bool FindSystemCjkFont(std::string& file, int& index) {
  static const char* kBundled = "/fonts/makeover.ttf";
  std::error_code ec;
  if (!std::filesystem::exists(kBundled, ec)) return false;
  file = kBundled;
  index = 0;
  return true;
}

}  // namespace core
