#pragma once
// A running engine with the shell's panels: real templates from assets/, a
// recording host, a message receiver, a store in a temporary file and a
// local clock the test sets.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/ui/Button.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Text.h"
#include "services/LanguageManager.h"
#include "host/ClientIdeMessage.h"
#include "host/HostApp.h"
#include "host/HostLanguage.h"
#include "shell/BrawnManager.h"
#include "shell/LevelManager.h"
#include "shell/UIManager.h"
#include "support/TestEngine.h"

class TestClock : public core::LocalClock {
 public:
  std::chrono::system_clock::time_point now;
  std::chrono::system_clock::time_point Now() const override { return now; }
};

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = std::make_unique<host::RecordingHost>();
    rec = r.get();
    host::InstallHost(std::move(r));
    host::SetLanguageReader([] { return static_cast<int>(services::LanguageManager::mLanguage); });
    services::LanguageManager::mLanguage = services::Language::English;

    file_ = std::filesystem::temp_directory_path() /
            ("shell_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    std::filesystem::remove(file_);
    core::Preferences::Open(file_);
    shell::BrawnManager::Instance().Forget();
    shell::LevelManager::Instance().Forget();

    engine.AddSystem<core::EventSystem>();
    core::SceneFiles::InstallProvider();
    clock = std::make_shared<TestClock>();
    // A whole second: stored reference times keep their milliseconds exactly.
    clock->now = std::chrono::system_clock::time_point(std::chrono::seconds(1'750'000'000));
    core::Time::SetClock(clock);

    auto* obj = core::SceneObject::Create("ClientIdeMessage", nullptr, false);
    receiver = obj->AddComponent<host::ClientIdeMessage>();
    obj->SetActive(true);
    engine.Frame();
    rec->Clear();
  }

  void TearDown() override {
    services::LanguageManager::mLanguage = services::Language::English;
    std::error_code ec;
    std::filesystem::remove(file_, ec);
  }

  void Frames(int n = 1) { engine.RunFrames(n); }
  // Frames until `seconds` of real time passed (also while game time is frozen).
  void Real(double seconds) { engine.RunFor(seconds, true); }
  void Advance(double seconds) { clock->now += std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                     std::chrono::duration<double>(seconds)); }

  // Sends as the host and lets the engine deliver it.
  void Host(std::string_view message, std::string_view text = "") {
    host::DeliverHostMessage(message, text);
    engine.Frame();
  }
  void Channel(bool showExit, bool showMail = true, std::string mail = "help@example.com", bool more = true,
               bool logout = true, bool yscl = true) {
    auto b = [](bool v) { return v ? "true" : "false"; };
    Host("callChannel", std::string("{\"mail\":\"") + mail + "\",\"moreGames\":" + b(more) + ",\"ysclBtn\":" + b(yscl) +
                            ",\"showMail\":" + b(showMail) + ",\"showExit\":" + b(showExit) +
                            ",\"showLogout\":" + b(logout) + "}");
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

  shell::UIManager& ui() { return shell::UIManager::Instance(); }
  shell::BrawnManager& bm() { return shell::BrawnManager::Instance(); }
  shell::LevelManager& lm() { return shell::LevelManager::Instance(); }

  support::TestEngine engine;
  host::RecordingHost* rec = nullptr;
  host::ClientIdeMessage* receiver = nullptr;
  std::shared_ptr<TestClock> clock;

 private:
  std::filesystem::path file_;
};
