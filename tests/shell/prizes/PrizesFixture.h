#pragma once
// The game's fixture with the shell's panels built from their real
// templates, a message receiver, a store in a fresh folder and a local
// calendar the test sets.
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
#include "support/GameFixture.h"

class PrizesFixture : public support::GameFixture {
 protected:
  void SetUp() override {
    host::SetLanguageReader([] { return static_cast<int>(services::LanguageManager::mLanguage); });
    services::LanguageManager::mLanguage = services::Language::English;
    UseStore();
    core::Random::Seed(7);
    engine.AddSystem<core::EventSystem>();
    UseClock({});
    SetDay(2024, 12, 17);
    receiver = MakeReceiver();
    engine.Frame();
    rec->Clear();
  }
  void TearDown() override { services::LanguageManager::mLanguage = services::Language::English; }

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

  static std::vector<std::string> Notices(const std::vector<std::string>& sent) {
    std::vector<std::string> out;
    for (auto& s : sent)
      if (s.rfind("ADShowAlert|", 0) == 0) out.push_back(s.substr(12));
    return out;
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

  host::ClientIdeMessage* receiver = nullptr;
};
