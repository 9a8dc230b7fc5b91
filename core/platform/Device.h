#pragma once
// The device the game runs on: screen size, system language, opening web or
// mail addresses, the analytics event log.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/Math.h"

namespace core {

class Device {
 public:
  // The platform's screen; 1080 x 1920 when no platform runs.
  static Vector2 ScreenSize();
  // Two-letter language code ("zh", "en", ...) of the override, else of the
  // user's locale; "en" when nothing says.
  static std::string SystemLanguage();
  static void SetLanguageOverride(std::string language);  // "" clears it
  // Opens an http, https or mailto address with the desktop's opener (never a
  // shell). Other schemes and malformed addresses are refused. Headless runs
  // log the address instead of opening it.
  static bool OpenURL(std::string_view url);
  // Every address OpenURL accepted this run, oldest first (scripts check it).
  static const std::vector<std::string>& OpenedUrls();
  // Replaces what OpenURL does with valid addresses (tests); empty restores.
  static void SetUrlOpener(std::function<bool(std::string_view)> opener);
  // Appends one JSON line {time, name, data} to DataFolder::Path()/"events.log".
  // A log that would grow past the limit becomes "events.log.1" (replacing
  // the one before) and a new one starts, so the folder never fills up.
  static void LogEvent(std::string_view name, std::string_view data);
  static constexpr size_t kEventLogLimit = 1 << 20;
  // A smaller limit for tests; 0 restores kEventLogLimit.
  static void SetEventLogLimit(size_t bytes);
};

}  // namespace core
