/*
 * Walks argv once from left to right and writes each accepted value straight into the caller's
 * Options, so a repeated option keeps its last value. The walk stops at the first problem and
 * returns its text; whatever was stored before that stays. Numbers pass one range-checked parser,
 * so the casts after it lose nothing.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/data/DataFile.h"

namespace app {
namespace {

// True only when the whole text is one number from lo to hi, both included; out may be overwritten
// on failure too.
bool ParseWhole(std::string_view s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  // strtoll needs a terminating zero, which a view into argv may lack: the width in 1080x1920 is
  // followed by an x.
  std::string copy(s);
  char* end = nullptr;
  // On overflow strtoll returns the largest long long, which the seed's range would accept; only
  // errno tells the two apart.
  errno = 0;
  out = std::strtoll(copy.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

std::optional<std::string> ParseOptions(int argc, const char* const* argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Ends the walk at once, so main's help text reflects a --data-dir given before this option
    // but not one after it.
    if (arg == "--help" || arg == "-h") return std::string("help");
    if (arg == "--headless") {
      o.headless = true;
      continue;
    }
    if (arg == "--lucky-bags") {
      o.luckyBags = true;
      continue;
    }
    if (arg == "--reset") {
      o.reset = true;
      continue;
    }
    // Each name here needs a branch below, or its value is swallowed silently; a branch whose name
    // is missing here is never reached.
    bool takesValue = arg == "--size" || arg == "--lang" || arg == "--data-dir" || arg == "--seed" ||
                      arg == "--script" || arg == "--host-log" || arg == "--channel" || arg == "--frames" ||
                      arg == "--scene" || arg == "--promo-server" || arg == "--consent" || arg == "--record" ||
                      arg == "--host-socket" || arg == "--frame-times";
    if (!takesValue) return "unknown option " + std::string(arg);
    if (i + 1 >= argc) return std::string(arg) + " needs a value";
    std::string_view value = argv[++i];
    long long n = 0;
    if (arg == "--size") {
      // 1080x1920 splits at index 4 into 1080 and 1920; a second x stays in the height and makes
      // it fail.
      size_t x = value.find('x');
      long long w = 0, h = 0;
      if (x == std::string_view::npos || !ParseWhole(value.substr(0, x), 16, 8192, w) ||
          !ParseWhole(value.substr(x + 1), 16, 8192, h))
        return "--size needs WIDTHxHEIGHT in pixels, 16 to 8192 each (e.g. 1080x1920)";
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (arg == "--lang") {
      if (value != "zh" && value != "en") return "--lang is zh or en";
      o.language = std::string(value);
    } else if (arg == "--data-dir") {
      if (value.empty()) return "--data-dir needs a folder";
      o.dataDir = std::string(value);
    } else if (arg == "--seed") {
      if (!ParseWhole(value, 0, INT64_MAX, n)) return "--seed needs a whole number";
      o.hasSeed = true;
      o.seed = static_cast<uint64_t>(n);
    } else if (arg == "--script") {
      o.script = std::string(value);
    } else if (arg == "--frame-times") {
      if (value.empty()) return "--frame-times needs a file";
      o.frameTimes = std::string(value);
    } else if (arg == "--record") {
      if (value.empty()) return "--record needs a file";
      o.record = std::string(value);
    } else if (arg == "--host-socket") {
      if (value.empty()) return "--host-socket needs a path";
      o.hostSocket = std::string(value);
    } else if (arg == "--host-log") {
      o.hostLog = std::string(value);
    } else if (arg == "--channel") {
      o.channel = std::string(value);
    } else if (arg == "--promo-server") {
      if (!(value.starts_with("http://") || value.starts_with("https://")))
        return "--promo-server needs an http:// or https:// address";
      o.promoServer = std::string(value);
    } else if (arg == "--consent") {
      if (value != "yes" && value != "no") return "--consent is yes or no";
      o.consent = std::string(value);
    } else if (arg == "--scene") {
      if (!core::SceneFiles::ValidName(value)) return "--scene needs a scene name";
      o.startScene = std::string(value);
    } else if (arg == "--frames") {
      // 0 is a real limit, while the -1 that means no limit cannot be typed.
      if (!ParseWhole(value, 0, INT32_MAX, n)) return "--frames needs a whole number";
      o.frames = static_cast<long>(n);
    }
  }
  return std::nullopt;
}


}  // namespace app
