#pragma once
// Seams between scripted play and the host layer: the host layer (host::Start)
// installs the handlers scripts use to talk to it as the host would. They are
// the engine's, so a test's engine starts with none.
#include <functional>
#include <string>
#include <vector>

namespace core {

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
