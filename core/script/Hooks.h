#pragma once
// Seams between the program, scripted play and the host layer. The program
// (app/) fills ProgramOptions from its command line; the host layer (host/)
// reads what it needs in a start hook and installs the handlers scripts use
// to talk to it as the host would.
//
//   // host/DesktopHost.cpp
//   static const bool hooked = core::Program::AddStartHook(
//       [](const core::ProgramOptions& o, std::string& error) {
//         ... open o.hostLog, read o.channel; false + error stops the program ...
//         core::HostHooks::SetMessageHandler([](std::string name, std::string text) { ... });
//         core::HostHooks::SetCommandLog([] { return ...commands received so far...; });
//         return true;
//       });
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core {

struct ProgramOptions {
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
  std::filesystem::path hostSocket;    // --host-socket: the host answers over this local socket
  bool reset = false;                  // --reset: clear the progress (after asking) and stop
  std::filesystem::path frameTimes;    // --frame-times: how long every frame took, one line each
};

class Program {
 public:
  using StartHook = std::function<bool(const ProgramOptions&, std::string& error)>;

  // The options of this run (defaults until the program sets them).
  static const ProgramOptions& Options();
  static void SetOptions(ProgramOptions options);
  // Fills `o` from the command line (argv[0] is the program); an error text
  // when it is wrong, "help" when --help was asked.
  static std::optional<std::string> ParseOptions(int argc, const char* const* argv, ProgramOptions& o);

  // Hooks run once by the program after the engine and platform exist and
  // before the first scene loads, in the order added. Call from a static
  // initialiser; returns true so it can initialise a constant.
  static bool AddStartHook(StartHook hook);
  // Runs them; the first that fails stops the rest and gives its error.
  static bool RunStartHooks(std::string& error);
};

// A host command as the host received it.
struct HostCommandRecord {
  std::string name;
  std::string text;
};

class HostHooks {
 public:
  using MessageHandler = std::function<void(std::string name, std::string text)>;
  using CommandLog = std::function<std::vector<HostCommandRecord>()>;
  using WaitingList = std::function<std::vector<std::string>()>;

  // Where scripted host messages go (the host layer queues them for
  // delivery between frames, as from the real host). Empty removes it.
  static void SetMessageHandler(MessageHandler handler);
  // False when no host layer installed a handler.
  static bool DeliverMessage(std::string name, std::string text);

  // Every command the host received since the run began, oldest first.
  static void SetCommandLog(CommandLog log);
  static bool HasCommandLog();
  static std::vector<HostCommandRecord> Commands();

  // The requests that wait for the host's answer now, by command name
  // (`waithost` runs frames until there are none).
  static void SetWaitingRequests(WaitingList list);
  static bool HasWaitingRequests();
  static std::vector<std::string> WaitingRequests();

  // Removes all three (tests).
  static void Reset();
};

}  // namespace core
