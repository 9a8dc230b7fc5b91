#pragma once
// An assets folder of a test's own: files written into it, and the real
// assets put back when the test is done.
#include <filesystem>
#include <fstream>
#include <string>

#include "core/assets/Resources.h"
#include "core/data/DataFile.h"

namespace support {

// Writes `text` as `root`/`path`.json, making the folders on the way.
inline void WriteJson(const std::filesystem::path& root, const std::string& path, const std::string& text) {
  std::filesystem::path file = root / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The real assets again, nothing of the test's own cached, its folder gone.
inline void LeaveOwnAssets(const std::filesystem::path& root) {
  core::Templates::ClearCache();
  core::Resources::SetRoot(MAKEOVER_ASSETS_DIR);
  std::filesystem::remove_all(root);
}

}  // namespace support
