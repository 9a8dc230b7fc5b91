#pragma once
// The program's command line. main hands each folder the part it needs
// (host::Start, maker::Start); no lower layer reads these.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  int width = 1080, height = 1920;
  std::string language;                // "zh", "en" or empty (the system's)
  std::filesystem::path dataDir;       // empty: the default data folder
  bool hasSeed = false;
  uint64_t seed = 0;
  std::filesystem::path script;        // empty: no script
  std::filesystem::path hostLog;       // --host-log: every host command as a JSON line
  std::filesystem::path channel;       // --channel: channel configuration file
  long frames = -1;                    // --frames: stop after this many (-1: no limit)
  std::string startScene;              // --scene: start there instead of list position 0
  std::string promoServer;             // --promo-server: base address of the cross-promotion server
  bool luckyBags = false;              // --lucky-bags: the desktop host starts the lucky-bag events
  std::string consent;                 // --consent: "yes" or "no" stored as the consent dialog's answer; empty: ask
  std::filesystem::path record;        // --record: write the player's input as a script
  std::filesystem::path frameTimes;    // --frame-times: how long every frame took, one line each
  std::filesystem::path hostSocket;    // --host-socket: the host answers over this local socket
  bool reset = false;                  // --reset: clear the progress (after asking) and stop
};

// Fills `o` from the command line (argv[0] is the program); an error text
// when it is wrong, "help" when --help was asked.
std::optional<std::string> ParseOptions(int argc, const char* const* argv, Options& o);

}  // namespace app
