#pragma once
// The preference store: typed values by key, kept in memory and written to one
// JSON file by Save(). Main thread only.
//
// Each key holds one value of one type; reading it as another type gives the
// default. The file is "prefs.json" in the data folder unless Open() names
// another; it is read on first use. Saving replaces the file atomically, so a
// crash leaves either the old or the new content. A file that cannot be read
// is kept aside under a new name and the store starts empty.
#include <filesystem>
#include <string>
#include <string_view>

namespace core {

class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // A key that is not valid UTF-8 is refused with a log line. Texts may hold
  // any bytes.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file when something changed since it was read or last saved.
  // False (with one log line) when it could not be written; the old file is
  // then left as it was.
  static bool Save();

  // Uses `file` from now on and reads it; changes not saved to the previous
  // file are dropped. False when the file existed but could not be read (it
  // was kept aside and the store is empty).
  static bool Open(const std::filesystem::path& file);
  // The file in use (opening the default one if none is open yet).
  static std::filesystem::path FilePath();
};

}  // namespace core
