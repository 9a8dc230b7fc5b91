#pragma once
// A running engine with a recording host and, on request, a message receiver.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/scene/SceneObject.h"
#include "host/ClientIdeMessage.h"
#include "host/DesktopHost.h"
#include "host/HostApp.h"
#include "host/HostLanguage.h"
#include "host/JOperateFunction.h"
#include "host/NativeAdViews.h"
#include "support/TestEngine.h"

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = std::make_unique<host::RecordingHost>();
    rec = r.get();
    host::InstallHost(std::move(r));
  }

  // The desktop host behind the recorder.
  host::DesktopHost* UseDesktop(const std::function<void(host::DesktopHostOptions&)>& set = nullptr) {
    host::DesktopHostOptions options;
    if (set) set(options);
    auto d = std::make_unique<host::DesktopHost>(std::move(options));
    host::DesktopHost* raw = d.get();
    auto r = std::make_unique<host::RecordingHost>(std::move(d));
    rec = r.get();
    host::InstallHost(std::move(r));
    return raw;
  }

  host::ClientIdeMessage* MakeReceiver(bool showExit = false, std::string name = "ClientIdeMessage") {
    auto* obj = core::SceneObject::Create(std::move(name), nullptr, false);
    auto* r = obj->AddComponent<host::ClientIdeMessage>();
    r->showExit = showExit;  // set on the scene object before it wakes
    obj->SetActive(true);
    return r;
  }
  // Sends as the host and lets the engine deliver it.
  void Host(std::string_view message, std::string_view text = "") {
    host::DeliverHostMessage(message, text);
    engine.Frame();
  }
  // "command|text" of every command since the last call.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (auto& c : rec->Take()) out.push_back(c.command + "|" + c.text);
    return out;
  }

  // Everything the game keeps for a run (host, hooks, clock, store) is the
  // engine's and goes with it.
  support::TestEngine engine;
  host::RecordingHost* rec = nullptr;
};
