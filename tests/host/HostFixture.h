#pragma once
// A running engine with a recording host and, on request, a message receiver.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Engine.h"
#include "core/scene/SceneObject.h"
#include "host/ClientIdeMessage.h"
#include "host/DesktopHost.h"
#include "host/HostApp.h"
#include "host/HostLanguage.h"
#include "host/JOperateFunction.h"
#include "host/NativeAdViews.h"
#include "host/OutsideGate.h"
#include "support/TestEngine.h"

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = std::make_unique<host::RecordingHost>();
    rec = r.get();
    previous_ = host::InstallHost(std::move(r));
    // Outside actions wait here, as behind the grown-up gate.
    previousGuard_ = host::OutsideGate::SetGuard([this](host::OutsideGate::Action a) { heldOutside = std::move(a); });
  }
  void TearDown() override {
    host::InstallHost(std::move(previous_));
    host::SetLanguageReader(nullptr);
    host::JOperateFunction::SetTemplateLoader(nullptr);
    host::NativeAdViewHooks() = {};
    host::OutsideGate::SetGuard(std::move(previousGuard_));
  }

  // Lets the outside action that waits at the gate through; false when none waits.
  bool PassGate() {
    auto action = std::exchange(heldOutside, nullptr);
    if (!action) return false;
    action();
    return true;
  }
  host::OutsideGate::Action heldOutside;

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

  support::TestEngine engine;
  host::RecordingHost* rec = nullptr;

 private:
  std::unique_ptr<host::HostApp> previous_;
  host::OutsideGate::Guard previousGuard_;
};
