#pragma once
// A running engine with the game's real assets and scene list, a recording
// host, a fresh data folder and preference store per test, and the event
// system for taps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "core/assets/Resources.h"
#include "core/audio/Audio.h"
#include "core/data/DataFile.h"
#include "core/platform/Device.h"
#include "core/platform/Input.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/script/Script.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/ui/EventSystem.h"
#include "services/LanguageManager.h"
#include "host/HostFixture.h"
#include "host/Setup.h"
#include "services/SessionManager.h"

// Whether a scene or template file (or a template it copies) carries a
// component of `type`.
inline bool FileCarries(const nlohmann::json& node, const std::string& type, int depth = 0) {
  if (depth > 40) return false;
  if (node.is_object()) {
    if (auto c = node.find("components"); c != node.end() && c->is_array())
      for (auto& comp : *c)
        if (comp.is_object() && comp.contains(type)) return true;
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
      auto text = core::Resources::LoadText(t->get<std::string>());
      if (text && FileCarries(nlohmann::json::parse(*text, nullptr, false), type, depth + 1)) return true;
    }
    for (auto& [key, value] : node.items())
      if (key != "components" && FileCarries(value, type, depth + 1)) return true;
  } else if (node.is_array()) {
    for (auto& v : node)
      if (FileCarries(v, type, depth + 1)) return true;
  }
  return false;
}

inline bool FileCarries(const char* file, const std::string& type) {
  auto text = core::Resources::LoadText(file);
  return text && FileCarries(nlohmann::json::parse(*text, nullptr, false), type);
}

class FrontendTest : public HostFixture {
 protected:
  void SetUp() override {
    UseStore();
    core::Resources::SetRoot(MAKEOVER_ASSETS_DIR);
    core::Templates::ClearCache();
    ASSERT_TRUE(core::SceneFiles::LoadSceneList());
    core::SceneFiles::InstallProvider();
    core::Audio::Open();
    engine.AddSystem<core::EventSystem>();
    SetLanguage("en");
    services::SessionManager::Reset();
    host::ConnectScripts();  // as the program does: scripts talk to the recording host
  }
  void TearDown() override { services::LanguageManager::mLanguage = services::Language::English; }

  // The device language and the current language (as a manager would set it).
  void SetLanguage(const std::string& code) {
    core::Device::SetLanguageOverride(code);
    services::LanguageManager::mLanguage = services::LanguageManager::FromSystemLanguage(code);
  }

  // Loads a scene of the game the way the program does and lets it start.
  void Load(std::string_view scene, int frames = 2) {
    core::Scenes::LoadScene(scene);
    engine.RunFrames(frames);
  }

  // Every command of the recording since the last call, "name|text".
  bool SentContains(const std::vector<std::string>& sent, const std::string& line) {
    for (auto& s : sent)
      if (s == line) return true;
    return false;
  }

  // A tap through the event system, as a finger would.
  void Tap(const core::SceneObject* target) {
    ASSERT_NE(target, nullptr);
    core::Vector2 p = core::ScriptTargets::ScreenPoint(*target);
    core::Input::InjectPointer(0, core::PointerPhase::Began, p);
    engine.Frame();
    core::Input::InjectPointer(0, core::PointerPhase::Ended, p);
    engine.Frame();
  }
};
