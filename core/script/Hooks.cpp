/*
 * Keeps the callbacks through which scripts reach the host layer in one state object owned by the
 * Engine, and forwards calls to them. With no callback installed, DeliverMessage returns false and
 * the two lists come back empty, so a caller needs the Has functions to tell "not installed" from
 * "nothing there".
 */
#include "core/script/Hooks.h"

#include "core/Engine.h"

namespace core {

namespace {

struct HooksState {
  HostHooks::MessageHandler messages;
  HostHooks::CommandLog commands;
  HostHooks::WaitingList waiting;
};

HooksState& HooksS() { return Engine::Get().Owned<HooksState>(); }

}  // namespace

void HostHooks::SetMessageHandler(MessageHandler handler) { HooksS().messages = std::move(handler); }

// Tests the handler first, because calling an empty std::function throws std::bad_function_call.
bool HostHooks::DeliverMessage(std::string name, std::string text) {
  if (!HooksS().messages) return false;
  HooksS().messages(std::move(name), std::move(text));
  return true;
}

void HostHooks::SetCommandLog(CommandLog log) { HooksS().commands = std::move(log); }
bool HostHooks::HasCommandLog() { return static_cast<bool>(HooksS().commands); }
std::vector<HostCommandRecord> HostHooks::Commands() { return HooksS().commands ? HooksS().commands() : std::vector<HostCommandRecord>{}; }

void HostHooks::SetWaitingRequests(WaitingList list) { HooksS().waiting = std::move(list); }
bool HostHooks::HasWaitingRequests() { return static_cast<bool>(HooksS().waiting); }
std::vector<std::string> HostHooks::WaitingRequests() { return HooksS().waiting ? HooksS().waiting() : std::vector<std::string>{}; }

void HostHooks::Reset() {
  HooksS().messages = nullptr;
  HooksS().commands = nullptr;
  HooksS().waiting = nullptr;
}

}  // namespace core
