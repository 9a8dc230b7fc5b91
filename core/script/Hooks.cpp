#include "core/script/Hooks.h"

#include "core/Engine.h"

namespace core {

namespace {

struct State {
  HostHooks::MessageHandler messages;
  HostHooks::CommandLog commands;
  HostHooks::WaitingList waiting;
};

State& S() { return Engine::Get().Owned<State>(); }

}  // namespace

void HostHooks::SetMessageHandler(MessageHandler handler) { S().messages = std::move(handler); }

bool HostHooks::DeliverMessage(std::string name, std::string text) {
  if (!S().messages) return false;
  S().messages(std::move(name), std::move(text));
  return true;
}

void HostHooks::SetCommandLog(CommandLog log) { S().commands = std::move(log); }
bool HostHooks::HasCommandLog() { return static_cast<bool>(S().commands); }
std::vector<HostCommandRecord> HostHooks::Commands() { return S().commands ? S().commands() : std::vector<HostCommandRecord>{}; }

void HostHooks::SetWaitingRequests(WaitingList list) { S().waiting = std::move(list); }
bool HostHooks::HasWaitingRequests() { return static_cast<bool>(S().waiting); }
std::vector<std::string> HostHooks::WaitingRequests() { return S().waiting ? S().waiting() : std::vector<std::string>{}; }

void HostHooks::Reset() {
  S().messages = nullptr;
  S().commands = nullptr;
  S().waiting = nullptr;
}

}  // namespace core
