#pragma once
// The gallery: every saved makeover kept as its own picture under the data
// folder ("gallery/", named by the local date and time so names sort
// oldest first) with a small copy in "gallery/thumbs/". At most
// kMaxPictures are kept; the oldest go first. Files whose names are not
// ours are left alone and never shown.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Platform.h"

namespace services {

class Gallery {
 public:
  static constexpr size_t kMaxPictures = 200;
  static constexpr size_t kNearLimit = 190;  // the gallery screen warns from here
  static constexpr int kThumbWidth = 270;

  static std::filesystem::path Folder();
  static std::filesystem::path PicturePath(std::string_view name);
  static std::filesystem::path ThumbPath(std::string_view name);
  // "20261225-061503-042.png" and nothing else.
  static bool IsPictureName(std::string_view name);

  // Adds the files of a new picture to one capture (the full picture and
  // its thumbnail), after making room: the oldest beyond kMaxPictures - 1
  // are removed. False, with a log line, when the folder cannot be made.
  static bool AddTo(std::vector<core::Platform::PictureFile>& files);
  // Our pictures, newest first.
  static std::vector<std::string> Pictures();
  // Removes a picture and its thumbnail; false for names that are not ours.
  static bool Remove(std::string_view name);
};

}  // namespace services
