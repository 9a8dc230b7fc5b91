/*
 * Sends game requests to the installed host and parks their callbacks on the ClientIdeMessage
 * receiver. Each request is logged, its callback is stored, and ClientCell then makes the call.
 * Storing comes first because a host may answer before its Call returns.
 */
#include "host/ClientIdeSystem.h"

#include <exception>

#include "core/util/Log.h"
#include "host/ClientIdeMessage.h"
#include "host/HostApp.h"

namespace host {
namespace {

std::string CellLine(std::string_view color, std::string_view name, std::string_view parameter) {
  std::string s = "<color=";
  s += color;
  s += "> ============== Cell: ";
  s += name;
  s += " , parame: ";
  s += parameter;
  s += " ============ </color>";
  return s;
}

// Requests with a callback need the receiver; without one nothing is sent.
ClientIdeMessage* Receiver(std::string_view name) {
  ClientIdeMessage* r = ClientIdeMessage::Instance.Get();
  if (!r) core::Log::Error("host command " + std::string(name) + " not sent: no message receiver for its answer");
  return r;
}

}  // namespace

void ClientIdeSystem::ClientRequest(std::string_view name, std::string_view parameter, VideoCallback callback) {
  core::Log::Debug(CellLine("#005aff", name, parameter));
  // Only these two commands keep their callback. For other names it is discarded, and the command
  // goes out even without a receiver.
  if (name == "ADShowVideo" || name == "TestADShowVideo") {
    ClientIdeMessage* r = Receiver(name);
    if (!r) return;
    r->Action = std::move(callback);  // a replaced callback is never called
  }
  ClientCell(name, parameter);
}

void ClientIdeSystem::ClientChannelRequest(std::string_view name, std::string_view parameter,
                                           ChannelCallback callback) {
  core::Log::Debug(CellLine("#fbff00", name, parameter));
  ClientIdeMessage* r = Receiver(name);
  if (!r) return;
  // Queued and not replaced, so several parts of the game can ask at once and each gets its own
  // answer. An empty callback takes a place too and uses up one message.
  r->ActionCh.push_back(std::move(callback));
  ClientCell(name, parameter);
}

void ClientIdeSystem::ClientYsValRequest(std::string_view name, TextCallback callback) {
  core::Log::Debug(CellLine("#fbff00", name, "隐私政策内容"));
  ClientIdeMessage* r = Receiver(name);
  if (!r) return;
  // A newer request replaces a waiting one, whose callback then never runs.
  r->ActionString = std::move(callback);
  ClientCell(name, "");
}

void ClientIdeSystem::ClientAbPathRequest(std::string_view name, std::string_view parameter,
                                          PathsCallback callback) {
  core::Log::Debug(CellLine("#fbff00", name, parameter));
  ClientIdeMessage* r = Receiver(name);
  if (!r) return;
  r->ActionAb = std::move(callback);
  ClientCell(name, parameter);
}

void ClientIdeSystem::ClientCell(std::string_view name, std::string_view parameter) {
  HostApp* app = CurrentHost();
  // When the command is dropped here or the call throws, a callback stored by the caller stays
  // waiting; no failure is reported to it.
  if (!app) {
    core::Log::Warning("host command " + std::string(name) + " dropped: no host application");
    return;
  }
  try {
    app->Call(name, parameter);
  } catch (const std::exception& e) {
    core::Log::Error("host command " + std::string(name) + " failed: " + e.what());
  }
}

}  // namespace host
