#pragma once
// The preference store: typed values by key, kept in memory and written to one
// JSON file by Save(). Main thread only.
//
// Each key holds one value of one type; reading it as another type gives the
// default. The file is "prefs.json" in the data folder unless Open() names
// another; it is read on first use. Saving replaces the file atomically and
// durably, so a crash or a power cut leaves either the old or the new content.
//
// A file read whole but holding values of the wrong type loads every usable
// key (one warning per key left out), is kept aside as it was, and is saved
// anew. A file that is not a preferences file at all (not JSON, larger than
// 4 MiB) is kept aside and the store starts empty. A file that cannot be read
// (no permission, a folder in its place, a data folder that is a file) is
// left untouched and never saved over: the game plays without saving. Any
// such trouble, and a data folder that cannot be written, is logged once and
// raises the unsaved notice for the player.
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

  // True once after progress was found impossible to keep (the file cannot
  // be read, the folder cannot be written, a save failed): the game tells
  // the player. Reopening clears it.
  static bool TakeUnsavedNotice();

  // Uses `file` from now on and reads it; changes not saved to the previous
  // file are dropped. False when the file existed but could not be used at
  // all (kept aside or left alone; the store is empty).
  static bool Open(const std::filesystem::path& file);
  // The file in use (opening the default one if none is open yet).
  static std::filesystem::path FilePath();
};

}  // namespace core
