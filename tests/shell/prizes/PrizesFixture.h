#pragma once
// A running engine with the shell's panels built from their real templates,
// a recording host, a message receiver, a store in a temporary file and a
// local calendar the test sets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/ui/Button.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Text.h"
#include "core/util/Random.h"
#include "services/LanguageManager.h"
#include "host/ClientIdeMessage.h"
#include "host/HostApp.h"
#include "host/HostLanguage.h"
#include "shell/BrawnManager.h"
#include "shell/TipsPanel.h"
#include "shell/UIManager.h"
#include "support/TestEngine.h"

class CalendarClock : public core::LocalClock {
 public:
  std::chrono::system_clock::time_point now;
  std::chrono::system_clock::time_point Now() const override { return now; }
};

class PrizesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = std::make_unique<host::RecordingHost>();
    rec = r.get();
    host::InstallHost(std::move(r));
    host::SetLanguageReader([] { return static_cast<int>(services::LanguageManager::mLanguage); });
    services::LanguageManager::mLanguage = services::Language::English;

    file_ = std::filesystem::temp_directory_path() /
            ("prizes_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    std::filesystem::remove(file_);
    core::Preferences::Open(file_);
    shell::BrawnManager::Instance().Forget();
    core::Random::Seed(7);

    engine.AddSystem<core::EventSystem>();
    clock = std::make_shared<CalendarClock>();
    SetDay(2024, 12, 17);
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

  // Local noon of a calendar day, far from any change of the clocks.
  void SetDay(int y, int m, int d, int hour = 12) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = hour;
    tm.tm_isdst = -1;
    clock->now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  }
  void NextDays(int days) { clock->now += std::chrono::hours(24 * days); }

  void Frames(int n = 1) { engine.RunFrames(n); }
  void Real(double seconds) { engine.RunFor(seconds, true); }
  void Game(double seconds) { engine.RunFor(seconds, false); }

  // Shows a panel and lets its Init run.
  template <class P>
  P* Open() {
    P* p = ui().ShowPanel<P>();
    EXPECT_NE(p, nullptr) << "no template for the panel";
    Frames(1);
    Sent();
    return p;
  }
  // Hides a panel and waits until it is gone.
  template <class P>
  void Close() {
    ui().HidePanel<P>();
    Real(0.7);
  }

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
  static std::vector<std::string> Notices(const std::vector<std::string>& sent) {
    std::vector<std::string> out;
    for (auto& s : sent)
      if (s.rfind("ADShowAlert|", 0) == 0) out.push_back(s.substr(12));
    return out;
  }

  static void Tap(const core::Ref<core::Button>& b) {
    ASSERT_TRUE(b) << "no such button";
    b->Press();
  }
  static bool Shown(const core::SceneObject* o) { return o && o->ActiveInHierarchy(); }
  template <class C>
  static bool Shown(const core::Ref<C>& c) {
    return c && c->Object().ActiveInHierarchy();
  }

  // The prize the tips panel shows: its count text, and whether it takes
  // the stamina picture.
  struct Tips {
    bool shown = false;
    std::string count;
    bool stamina = false;
  };
  Tips TipsShown() {
    Tips t;
    auto* tips = ui().GetPanel<shell::TipsPanel>();
    if (!tips || tips->Hiding()) return t;  // one on its way out is no prize on show
    t.shown = true;
    t.count = tips->countText ? tips->countText->text : "";
    t.stamina = tips->image && tips->sprites.size() > 1 && tips->image->sprite == tips->sprites[1];
    return t;
  }
  // Takes the prize on the tips panel and waits until it has gone.
  void TakePrize() {
    auto* tips = ui().GetPanel<shell::TipsPanel>();
    ASSERT_NE(tips, nullptr) << "no prize on show";
    Frames(1);  // its Init wires the button
    tips->getBtn->Press();
    Real(0.7);
  }

  shell::UIManager& ui() { return shell::UIManager::Instance(); }
  shell::BrawnManager& bm() { return shell::BrawnManager::Instance(); }

  support::TestEngine engine;
  host::RecordingHost* rec = nullptr;
  host::ClientIdeMessage* receiver = nullptr;
  std::shared_ptr<CalendarClock> clock;

 private:
  std::filesystem::path file_;
};
