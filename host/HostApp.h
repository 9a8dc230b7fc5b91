#pragma once
// The application the game runs inside. The game calls it by command name
// with one text; the host answers later with messages that the engine
// delivers between frames to a scene object by name. Desktop, recording and
// (on phones) JNI implementations sit behind this one interface.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class HostApp {
 public:
  virtual ~HostApp() = default;
  // One host method per command name, taking one text, returning nothing.
  virtual void Call(std::string_view command, std::string_view text) = 0;
  // A static method of a helper class the host ships (the maker's utilities).
  // False when the host has no such class or method.
  virtual bool CallStatic(std::string_view className, std::string_view method,
                          const std::vector<std::string>& args) {
    (void)className, (void)method, (void)args;
    return false;
  }
  // A host that wraps another one (the recorder) hands it out here.
  virtual HostApp* Inner() const { return nullptr; }
};

// The host of this run; none until the program installs one. Returns the
// previous host.
std::unique_ptr<HostApp> InstallHost(std::unique_ptr<HostApp> app);
HostApp* CurrentHost();

// The first host of type T in the chain of wrappers, or nullptr.
template <class T>
T* FindHost() {
  for (HostApp* h = CurrentHost(); h; h = h->Inner())
    if (auto* t = dynamic_cast<T*>(h)) return t;
  return nullptr;
}

// Components that take host messages. A message names one operation.
class HostMessageHandler {
 public:
  virtual ~HostMessageHandler() = default;
  // False when this component has no operation of that name.
  virtual bool OnHostMessage(std::string_view message, std::string_view text) = 0;
};

// What the host sends back: operation `message` on the components of the
// active scene object named `objectName`. Queued; delivered between frames,
// one at a time, in order. An unknown object or operation is logged and
// dropped.
void SendHostMessage(std::string_view objectName, std::string_view message, std::string_view text);
// The same, addressed to the message receiver's object (whatever its name).
void DeliverHostMessage(std::string_view message, std::string_view text);

// Delivers one at once (call it between frames): to the object named
// `objectName`, or to the message receiver's object when that is empty.
// Whatever goes wrong is logged as a warning or an error.
void DeliverHostMessageNow(std::string_view objectName, std::string_view message, std::string_view text);

// Where SendHostMessage and DeliverHostMessage go instead of the engine's
// queue: a host served to another program (objectName empty: the message
// receiver). Empty restores the queue.
using MessageRoute = std::function<void(std::string_view objectName, std::string_view message, std::string_view text)>;
void SetMessageRoute(MessageRoute route);

// One command as the host received it.
struct HostCommand {
  std::string command;
  std::string text;
  uint64_t frame = 0;
  std::string className;  // set for static calls on a host helper class
};

// Remembers every command (and static call) and passes it on to `next`, if
// any. With a log file each command is also written as one JSON line.
class RecordingHost : public HostApp {
 public:
  explicit RecordingHost(std::unique_ptr<HostApp> next = nullptr);
  ~RecordingHost() override;

  bool OpenLog(const std::filesystem::path& file);

  void Call(std::string_view command, std::string_view text) override;
  bool CallStatic(std::string_view className, std::string_view method,
                  const std::vector<std::string>& args) override;
  HostApp* Inner() const override { return next_.get(); }

  const std::vector<HostCommand>& Commands() const { return commands_; }
  std::vector<HostCommand> Take();
  void Clear() { commands_.clear(); }
  // Sends any host message to the receiver, as the host would.
  void Send(std::string_view message, std::string_view text) { DeliverHostMessage(message, text); }

 private:
  void Record(HostCommand c);
  std::unique_ptr<HostApp> next_;
  std::vector<HostCommand> commands_;
  std::ofstream log_;
};

// The commands recorded since the last call; empty when no recorder is
// installed. (Scripts read the whole record through core::HostHooks.)
std::vector<HostCommand> TakeRecordedCommands();

// One JSON line for a command: {"command":..,"text":..,"frame":..}.
std::string CommandJsonLine(const HostCommand& c);

}  // namespace host
