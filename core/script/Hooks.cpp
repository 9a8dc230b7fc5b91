#include "core/script/Hooks.h"

namespace core {
namespace {

struct State {
  ProgramOptions options;
  std::vector<Program::StartHook> startHooks;
  HostHooks::MessageHandler messages;
  HostHooks::CommandLog commands;
};

// Filled from static initialisers of other files: built on first use.
State& S() {
  static State s;
  return s;
}

}  // namespace

const ProgramOptions& Program::Options() { return S().options; }
void Program::SetOptions(ProgramOptions options) { S().options = std::move(options); }

bool Program::AddStartHook(StartHook hook) {
  S().startHooks.push_back(std::move(hook));
  return true;
}

bool Program::RunStartHooks(std::string& error) {
  for (auto& hook : S().startHooks)
    if (hook && !hook(S().options, error)) return false;
  return true;
}

void HostHooks::SetMessageHandler(MessageHandler handler) { S().messages = std::move(handler); }

bool HostHooks::DeliverMessage(std::string name, std::string text) {
  if (!S().messages) return false;
  S().messages(std::move(name), std::move(text));
  return true;
}

void HostHooks::SetCommandLog(CommandLog log) { S().commands = std::move(log); }
bool HostHooks::HasCommandLog() { return static_cast<bool>(S().commands); }
std::vector<HostCommandRecord> HostHooks::Commands() { return S().commands ? S().commands() : std::vector<HostCommandRecord>{}; }

void HostHooks::Reset() {
  S().messages = nullptr;
  S().commands = nullptr;
}

}  // namespace core
