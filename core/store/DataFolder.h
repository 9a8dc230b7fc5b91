#pragma once
// The user's data folder: preferences, screenshots and logs live here.
#include <filesystem>

namespace core {

class DataFolder {
 public:
  // The override when set, else $XDG_DATA_HOME/makeover, else
  // ~/.local/share/makeover. Created on demand; a folder that cannot be
  // created is logged once and still returned (writes there then fail).
  static std::filesystem::path Path();
  // The same folder, without creating it.
  static std::filesystem::path Resolve();
  // The --data-dir option. Set it before the first use of the preferences.
  // An empty path removes the override.
  static void SetOverride(const std::filesystem::path& folder);
};

}  // namespace core
