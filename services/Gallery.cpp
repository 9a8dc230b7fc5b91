/*
 * Manages a folder of pictures whose file names are the only index: the name holds the time taken,
 * and the thumbnail has the same name under "thumbs". AddTo writes no picture; it makes room,
 * picks a free name and appends the two target paths to the caller's list. Pictures and Remove go
 * through IsPictureName, so other files in the folder are left alone.
 */
#include "services/Gallery.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "core/store/DataFolder.h"
#include "core/time/Time.h"
#include "core/util/Log.h"

namespace services {
namespace fs = std::filesystem;

fs::path Gallery::Folder() { return core::DataFolder::Path() / "gallery"; }
fs::path Gallery::PicturePath(std::string_view name) { return Folder() / std::string(name); }
fs::path Gallery::ThumbPath(std::string_view name) { return Folder() / "thumbs" / std::string(name); }

bool Gallery::IsPictureName(std::string_view name) {
  // YYYYMMDD-HHMMSS-mmm.png
  static constexpr std::string_view shape = "dddddddd-dddddd-ddd.png";
  // Equal length is settled first, so name[i] is valid throughout the loop. Only digits are asked
  // for, so a month of 99 passes.
  if (name.size() != shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd' ? (name[i] < '0' || name[i] > '9') : name[i] != shape[i]) return false;
  }
  return true;
}

std::vector<std::string> Gallery::Pictures() {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder sets `ec` and gives an empty list, not an exception.
  for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (IsPictureName(name) && it->is_regular_file(ec)) names.push_back(std::move(name));
  }
  // Newest first: the fields have fixed widths, so text order is time order.
  std::sort(names.begin(), names.end(), std::greater<>());
  return names;
}

bool Gallery::Remove(std::string_view name) {
  // A name with a path separator cannot match the shape, so nothing outside the folder is deleted.
  if (!IsPictureName(name)) return false;
  std::error_code ec;
  bool removed = fs::remove(PicturePath(name), ec);
  fs::remove(ThumbPath(name), ec);
  // Tells only about the picture; a missing thumbnail does not matter.
  return removed;
}

bool Gallery::AddTo(std::vector<core::Platform::PictureFile>& files) {
  std::error_code ec;
  fs::create_directories(Folder() / "thumbs", ec);
  if (ec) {
    core::Log::Warning("gallery: cannot make " + (Folder() / "thumbs").string() + ": " + ec.message());
    return false;
  }
  // Room for one more: the oldest go.
  std::vector<std::string> names = Pictures();
  // With a limit of 5 and 5 pictures, i starts at 4 and removes just the oldest, leaving 4 plus
  // the new one.
  for (size_t i = kMaxPictures - 1; i < names.size(); ++i) Remove(names[i]);

  // The local date and time; a name already taken moves on by a millisecond.
  auto now = core::Time::Now();
  std::string name;
  for (int tries = 0; tries < 1000; ++tries, now += std::chrono::milliseconds(1)) {
    core::LocalDateTime t = core::Time::ToLocal(now);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    char buf[32];
    // For a clock before 1970 the remainder can be negative; 0 keeps the field at three digits.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d-%03d.png", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, ms < 0 ? 0 : ms);
    name = buf;
    if (!fs::exists(PicturePath(name), ec)) break;
  }
  files.push_back({PicturePath(name), 0});
  files.push_back({ThumbPath(name), kThumbWidth});
  return true;
}

}  // namespace services
