#pragma once
// What app/main.cpp calls for this folder, in layer order: its component
// types (Register), then its start once the platform exists (Start).
#include <string>

namespace core {
class TypeRegistry;
}

namespace host {

struct ProgramHostOptions;

void Register(core::TypeRegistry& types);

// Installs the program's host for `options` (SetUpProgramHost) and connects
// scripts to it (ConnectScripts). False with `error` when the channel file is
// missing, the host log cannot be written or the line host cannot connect.
bool Start(const ProgramHostOptions& options, std::string& error);

// The script hooks (core::HostHooks) to the installed host: scripted host
// messages are decided as the host's, and a recording host's commands and the
// receiver's waiting requests are what scripts check.
void ConnectScripts();

}  // namespace host
