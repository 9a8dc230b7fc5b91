// Every component type the game's folders define is placed somewhere a
// player meets it: in a scene or a template under assets/. A type built and
// tested but carried by no file is a feature nobody can reach.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/Registry.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// Deliberate exceptions, each with its reason. Keep this short.
const std::set<std::string> kUnplaced = {
    // Bases registered for their fields: the scenes place their kinds
    // (Tool1..Tool18, Impact1..Impact18, SignViewInfo).
    "Tool", "Impact", "UIManagerTarv",
    // The other of two variants the game may use: the loading scene uses
    // Loading, the front menu CharacterSelectionScript (with locks).
    "StartScene", "CharacterSelection",
    // Nothing to carry them: words on pictures are Text widgets, and there
    // are no 3D text meshes.
    "LanguageImageComponent", "LanguageTextMeshComponent",
    // The coin purchase: no tool is sold for makeover coins (locked tools
    // unlock through the host's video) and nothing ever credits "COINS".
    "GenericPopup", "CoinsBalanceText",
    // Its one use was the gem tray's own undo, which ran on any release; the
    // makeover's one undo button is a Button, pressed only by a tap on it.
    "GameButton",
};

// Templates code loads by path rather than a file naming them: the panel
// manager's "UI/" + class name (and its canvas), the rain's bag button, and
// the desktop host's own screens.
bool LoadedByCode(const std::string& path) {
  return (path.starts_with("UI/") && path.find('/', 3) == std::string::npos && !path.starts_with("UI/Demo")) ||
         path == "UI/Btn/FDBtn" || path == "host/DesktopOverlay";
}

void CollectTypes(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    if (auto c = node.find("components"); c != node.end() && c->is_array())
      for (auto& comp : *c)
        if (comp.is_object())
          for (auto& [type, fields] : comp.items()) out.insert(type);
    for (auto& [key, value] : node.items())
      if (key != "components") CollectTypes(value, out);
  } else if (node.is_array()) {
    for (auto& v : node) CollectTypes(v, out);
  }
}

void CollectTexts(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_string()) out.insert(node.get<std::string>());
  else if (node.is_structured())
    for (auto& v : node) CollectTexts(v, out);
}

nlohmann::json Read(const fs::path& file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto j = nlohmann::json::parse(text, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << file << " is not JSON";
  return j;
}

// The types carried by the files a player can meet: the scenes of the scene
// list, and every template reached from them (by "template" or a field
// naming its path) or loaded by code.
std::set<std::string> PlacedTypes(const fs::path& assets) {
  std::map<std::string, nlohmann::json> files;  // path without ".json" -> content
  for (auto& entry : fs::recursive_directory_iterator(assets))
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      fs::path rel = fs::relative(entry.path(), assets);
      rel.replace_extension();
      files[rel.generic_string()] = Read(entry.path());
    }
  std::vector<std::string> todo;
  for (auto& scene : files["scenes/list"]["scenes"]) todo.push_back("scenes/" + scene.get<std::string>());
  for (auto& [path, content] : files)
    if (LoadedByCode(path)) todo.push_back(path);
  std::set<std::string> reached, types;
  while (!todo.empty()) {
    std::string path = todo.back();
    todo.pop_back();
    if (!files.contains(path) || !reached.insert(path).second) continue;
    CollectTypes(files[path], types);
    std::set<std::string> texts;
    CollectTexts(files[path], texts);
    for (auto& t : texts)
      if (files.contains(t)) todo.push_back(t);
  }
  return types;
}

// Registered types defined in the game's folders (not the engine's).
std::set<std::string> GameTypes(const core::TypeRegistry& types, const fs::path& source) {
  static const char* kFolders[] = {"host", "maker", "services", "shell", "makeover", "frontend"};
  std::set<std::string> out;
  for (const std::string& name : types.Names()) {
    const core::TypeInfo* info = types.Find(name);
    fs::path file = fs::path(info->source).lexically_normal();
    if (file.is_relative()) file = (source / file).lexically_normal();
    std::string top = *file.lexically_relative(source).begin();
    for (const char* f : kFolders)
      if (top == f) out.insert(name);
  }
  return out;
}

}  // namespace

TEST(Placement, EveryGameComponentTypeIsPlacedInASceneOrTemplate) {
  const fs::path assets = fs::path(MAKEOVER_ASSETS_DIR).lexically_normal();
  const fs::path source = assets.parent_path();
  support::TestEngine engine;
  const std::set<std::string> game = GameTypes(engine.Types(), source);
  ASSERT_GT(game.size(), 50u) << "the registry does not say where the types come from";
  const std::set<std::string> placed = PlacedTypes(assets);

  std::string unplaced, stale;
  for (auto& type : game)
    if (!placed.contains(type) && !kUnplaced.contains(type)) unplaced += "\n  " + type;
  for (auto& type : kUnplaced)
    if (placed.contains(type) || !game.contains(type)) stale += "\n  " + type;
  EXPECT_EQ(unplaced, "") << "component types placed in no scene or template:" << unplaced;
  EXPECT_EQ(stale, "") << "exceptions that are placed after all, or no longer exist:" << stale;
}
