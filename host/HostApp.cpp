/*
 * Carries the traffic between the game and the application around it. Commands go out through the
 * installed HostApp, which may be a RecordingHost that notes each one and passes it on. Messages
 * come back through SendHostMessage or DeliverHostMessage: a route, if set, takes them at once,
 * otherwise they wait in the engine's queue until DeliverHostMessageNow finds the object and
 * Dispatch offers them to its components.
 */
#include "host/HostApp.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Engine.h"
#include "core/scene/SceneObject.h"
#include "core/time/Time.h"
#include "core/util/Log.h"
#include "host/ClientIdeMessage.h"

namespace host {
namespace {

// The installed host is the engine's: it goes with it.
std::unique_ptr<HostApp>& HostAppSlot() { return core::Engine::Get().Owned<std::unique_ptr<HostApp>>(); }

// Runs the message on every component of `obj` that knows it. Nothing the
// host sends may take the game down, so errors stop here.
void Dispatch(core::SceneObject& obj, const std::string& message, const std::string& text) {
  bool handled = false;
  // Index loop: a handler may add components.
  for (size_t i = 0; i < obj.Components().size(); ++i) {
    // Read afresh on each pass, since adding a component may move the list's storage; components
    // added by a handler get the message too.
    core::Component* c = obj.Components()[i].get();
    if (!c->IsAlive()) continue;
    auto* h = dynamic_cast<HostMessageHandler*>(c);
    if (!h) continue;
    try {
      // The call stands left of the || on purpose: the other way round, the first component to
      // handle the message would keep it from all later ones.
      handled = h->OnHostMessage(message, text) || handled;
    } catch (const std::exception& e) {
      core::Log::Error("host message " + message + " failed: " + e.what());
      // A failed operation still counts as known, so the warning below is not logged on top of the
      // error.
      handled = true;
    } catch (...) {
      core::Log::Error("host message " + message + " failed");
      handled = true;
    }
    if (obj.IsDestroyed()) break;
  }
  if (!handled) core::Log::Warning("host message " + message + ": " + obj.name + " has no such operation, dropped");
}

void Post(std::function<void()> fn, std::string_view message) {
  if (!core::Engine::Exists()) {
    core::Log::Warning("host message " + std::string(message) + " dropped: the engine is not running");
    return;
  }
  core::Engine::Get().Post(std::move(fn));
}

}  // namespace

// The caller owns the returned host and can wrap or restore it; ignoring the result destroys it.
std::unique_ptr<HostApp> InstallHost(std::unique_ptr<HostApp> app) {
  return std::exchange(HostAppSlot(), std::move(app));
}

HostApp* CurrentHost() { return HostAppSlot().get(); }

namespace {

MessageRoute& Route() { return core::Engine::Get().Owned<MessageRoute>(); }

}  // namespace

void SetMessageRoute(MessageRoute route) { Route() = std::move(route); }

void DeliverHostMessageNow(std::string_view objectName, std::string_view message, std::string_view text) {
  std::string msg(message), txt(text);
  if (objectName.empty()) {
    ClientIdeMessage* receiver = ClientIdeMessage::Instance.Get();
    if (!receiver) {
      core::Log::Warning("host message " + msg + ": no message receiver, dropped");
      return;
    }
    Dispatch(receiver->Object(), msg, txt);
    return;
  }
  // The host names an object, never a path.
  std::string name(objectName);
  // A name such as "Menu/Button" is not even looked up and ends in the warning below.
  core::SceneObject* obj = name.find('/') != std::string::npos ? nullptr : core::SceneObject::Find(name, true);
  if (!obj) {
    core::Log::Warning("host message " + msg + ": no object named \"" + name + "\", dropped");
    return;
  }
  Dispatch(*obj, msg, txt);
}

void SendHostMessage(std::string_view objectName, std::string_view message, std::string_view text) {
  // An empty name means the message receiver further on, so it must stop here or a message without
  // an address would reach the receiver.
  if (objectName.empty()) {
    core::Log::Warning("host message " + std::string(message) + ": no object named, dropped");
    return;
  }
  if (Route()) {
    // Runs inside this call with views of the caller's texts; a route that works later must copy
    // them.
    Route()(objectName, message, text);
    return;
  }
  // The queue runs after this call has returned, so the texts are copied; captured views would
  // dangle.
  Post([name = std::string(objectName), msg = std::string(message), txt = std::string(text)] {
    DeliverHostMessageNow(name, msg, txt);
  }, message);
}

void DeliverHostMessage(std::string_view message, std::string_view text) {
  if (Route()) {
    Route()({}, message, text);
    return;
  }
  Post([msg = std::string(message), txt = std::string(text)] { DeliverHostMessageNow({}, msg, txt); }, message);
}

// ---- recording -----------------------------------------------------------

RecordingHost::RecordingHost(std::unique_ptr<HostApp> next) : next_(std::move(next)) {}
RecordingHost::~RecordingHost() = default;

bool RecordingHost::OpenLog(const std::filesystem::path& file) {
  log_.close();
  // close() without an open file sets the fail bit; this resets it before the new open.
  log_.clear();
  log_.open(file, std::ios::out | std::ios::trunc);
  if (!log_) {
    core::Log::Error("host log: cannot write " + file.string());
    return false;
  }
  return true;
}

void RecordingHost::Record(HostCommand c) {
  if (log_.is_open()) {
    // Written before the move below empties the command.
    log_ << CommandJsonLine(c) << '\n';
    log_.flush();  // a crash keeps what was sent
  }
  commands_.push_back(std::move(c));
}

void RecordingHost::Call(std::string_view command, std::string_view text) {
  // Recorded before it is passed on, so commands the next host causes in turn come after this one.
  Record({std::string(command), std::string(text), core::Time::FrameCount(), {}});
  if (next_) next_->Call(command, text);
}

bool RecordingHost::CallStatic(std::string_view className, std::string_view method,
                               const std::vector<std::string>& args) {
  std::string text;
  // Arguments are joined by line breaks: "a" and "b" become "a\nb", and no arguments give an empty
  // text.
  for (size_t i = 0; i < args.size(); ++i) text += (i ? "\n" : "") + args[i];
  Record({std::string(method), std::move(text), core::Time::FrameCount(), std::string(className)});
  // Without a host behind it the recorder stands in for every helper class.
  return next_ ? next_->CallStatic(className, method, args) : true;
}

std::vector<HostCommand> RecordingHost::Take() { return std::exchange(commands_, {}); }

std::vector<HostCommand> TakeRecordedCommands() {
  // The search starts at the outermost host, so with nested recorders only the outer one is
  // emptied.
  if (auto* r = FindHost<RecordingHost>()) return r->Take();
  return {};
}

std::string CommandJsonLine(const HostCommand& c) {
  nlohmann::ordered_json j;
  j["command"] = c.command;
  j["text"] = c.text;
  j["frame"] = c.frame;
  // Present for static calls only, which tells them from plain commands. Line breaks inside a text
  // are escaped by dump, so one command stays one line.
  if (!c.className.empty()) j["class"] = c.className;
  // Texts come from outside now and then: never let bad UTF-8 throw here.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace host
