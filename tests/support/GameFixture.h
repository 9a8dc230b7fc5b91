#pragma once
// The game's test fixture: an engine with the types of every folder the test
// program links, a recording host, and on request a store in a fresh folder
// and a local clock the test sets. All of it is the engine's, so nothing is
// restored by hand; the folders' fixtures add only their own helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Engine.h"
#include "core/scene/SceneObject.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "host/ClientIdeMessage.h"
#include "host/DesktopHost.h"
#include "host/HostApp.h"
#include "host/OutsideGate.h"
#include "support/TestEngine.h"

namespace support {

// A local clock that moves only when the test moves it.
class ManualClock : public core::LocalClock {
 public:
  std::chrono::system_clock::time_point now;
  std::chrono::system_clock::time_point Now() const override { return now; }
};

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    auto r = std::make_unique<host::RecordingHost>();
    rec = r.get();
    host::InstallHost(std::move(r));
    // Outside actions wait here, as behind the grown-up gate.
    previousGuard_ = host::OutsideGate::SetGuard([this](host::OutsideGate::Action a) { heldOutside = std::move(a); });
  }
  ~GameFixture() override {
    host::OutsideGate::SetGuard(std::move(previousGuard_));
    if (!dir.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  }

  // Lets the outside action that waits at the gate through; false when none waits.
  bool PassGate() {
    auto action = std::exchange(heldOutside, nullptr);
    if (!action) return false;
    action();
    return true;
  }
  host::OutsideGate::Action heldOutside;
  host::OutsideGate::Guard previousGuard_;

  // A fresh folder of this test's own, the data folder, with the store in it.
  void UseStore() {
    static std::atomic<int> counter{0};
    dir = std::filesystem::temp_directory_path() /
          ("makeover_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    core::DataFolder::SetOverride(dir);
    core::Preferences::Open(dir / "prefs.json");
  }
  // From now on the local time is the test's, starting at `when`.
  void UseClock(std::chrono::system_clock::time_point when) {
    clock = std::make_shared<ManualClock>();
    clock->now = when;
    core::Time::SetClock(clock);
  }
  void Advance(double seconds) {
    clock->now +=
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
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

  void Frames(int n = 1) { engine.RunFrames(n); }
  // Frames until `seconds` of real time passed (also while game time is frozen).
  void Real(double seconds) { engine.RunFor(seconds, true); }
  void Game(double seconds) { engine.RunFor(seconds, false); }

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
  static size_t Count(const std::vector<std::string>& sent, const std::string& what) {
    size_t n = 0;
    for (auto& s : sent) n += s == what;
    return n;
  }

  static void Tap(const core::Ref<core::Button>& b) {
    ASSERT_TRUE(b) << "no such button";
    b->Press();
  }
  static std::string TextOf(const core::Ref<core::Text>& t) { return t ? t->text : std::string("<none>"); }

  support::TestEngine engine;
  host::RecordingHost* rec = nullptr;
  std::shared_ptr<ManualClock> clock;
  std::filesystem::path dir;  // UseStore's folder
};

}  // namespace support
