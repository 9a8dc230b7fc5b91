/*
 * Brings up the engine with its event system and scene files and hands each test a state where one
 * frame has run and the host record is empty. SetUp clears rec last, so that whatever the receiver
 * and that first frame sent does not count in a test. The language is static and would leak from
 * one test to the next, so it is set to English both before and after. Tests drive the shell by
 * messages through Host and look at the result through the manager singletons.
 */
#pragma once
// The game's fixture with the shell's panels: real templates from assets/, a
// message receiver, a store in a fresh folder and a local clock the test sets.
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
#include "support/GameFixture.h"

class ShellFixture : public support::GameFixture {
 protected:
  void SetUp() override {
    host::SetLanguageReader([] { return static_cast<int>(services::LanguageManager::mLanguage); });
    services::LanguageManager::mLanguage = services::Language::English;
    UseStore();
    engine.AddSystem<core::EventSystem>();
    core::SceneFiles::InstallProvider();
    // A whole second: stored reference times keep their milliseconds exactly.
    UseClock(std::chrono::system_clock::time_point(std::chrono::seconds(1'750'000'000)));
    receiver = MakeReceiver();
    engine.Frame();
    rec->Clear();
  }
  void TearDown() override { services::LanguageManager::mLanguage = services::Language::English; }

  void Channel(bool showExit, bool showMail = true, std::string mail = "help@example.com", bool more = true,
               bool logout = true, bool yscl = true) {
    // The JSON is put together by hand and mail goes in unescaped, so it must hold no quotes or
    // backslashes.
    auto b = [](bool v) { return v ? "true" : "false"; };
    Host("callChannel", std::string("{\"mail\":\"") + mail + "\",\"moreGames\":" + b(more) + ",\"ysclBtn\":" + b(yscl) +
                            ",\"showMail\":" + b(showMail) + ",\"showExit\":" + b(showExit) +
                            ",\"showLogout\":" + b(logout) + "}");
  }

  shell::UIManager& ui() { return shell::UIManager::Instance(); }
  shell::BrawnManager& bm() { return shell::BrawnManager::Instance(); }
  shell::LevelManager& lm() { return shell::LevelManager::Instance(); }

  host::ClientIdeMessage* receiver = nullptr;
};
