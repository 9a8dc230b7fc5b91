#pragma once
// Scenes and templates are JSON files under assets/ (docs/scene-format.md).
// A file is read and checked once and kept in its parsed form; every build
// makes fresh objects from it. A build either succeeds as a whole or leaves
// nothing behind: the objects are made inactive, every field and reference
// is read, and only then are they switched on (Awake, OnEnable).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Scene;
class SceneObject;
class ScenePreparation;

class Templates {
 public:
  // A new copy of the template at `path` ("UI/DemoPanel", file
  // assets/UI/DemoPanel.json) placed under `parent` with its own local
  // layout, or as a root of the active scene when `parent` is null. On
  // failure: null, one log line naming file, object and field, and nothing
  // built stays alive.
  static SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr,
                                  std::string* error = nullptr);
  // A new copy of `original`, which must itself be a copy of a template:
  // built afresh from that template file, placed under `parent` with the
  // original's local placement (layout, rotation, scale) and active state.
  // Fields the original had changed since, or was given by overrides, are
  // not carried over. Null (one log line) for other objects.
  static SceneObject* Copy(const SceneObject& original, SceneObject* parent, std::string* error = nullptr);
  // Reads and checks the template (and those it nests) into the cache.
  static bool Preload(std::string_view path, std::string* error = nullptr);
  // Forgets every parsed file (scenes too); the next use reads them again.
  static void ClearCache();
};

class SceneFiles {
 public:
  // Reads the ordered scene list ({"scenes": ["Consent", "Loading", ...]})
  // into Scenes::SetSceneList. Without effect, and false, when it is broken.
  static bool LoadSceneList(std::string_view path = "scenes/list", std::string* error = nullptr);
  // Makes Scenes::LoadScene build scenes from assets/scenes/<name>.json.
  static void InstallProvider();
  // Builds the scene's root objects into `into` (normally the active
  // scene). On failure: false, one log line, nothing built stays alive.
  static bool Build(std::string_view name, Scene& into, std::string* error = nullptr);
  // Reads and checks the scene file (and its templates) into the cache.
  static bool Preload(std::string_view name, std::string* error = nullptr);
  // Starts getting the pictures the scene file names (with its templates
  // and those it lists under "prepare") ready for its build. Null when the
  // file cannot be read (its build says why).
  static std::unique_ptr<ScenePreparation> Prepare(std::string_view name);
  // Scene names are plain file names: letters, digits, '_', '-', ' '.
  static bool ValidName(std::string_view name);
};

}  // namespace core
