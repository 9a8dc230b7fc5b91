#pragma once
// A scene: a named list of root objects. The engine keeps the active scene
// and one scene of survivors (objects marked to outlive scene loads).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Event.h"

namespace core {

class SceneObject;

class Scene {
 public:
  std::string name;
  int buildIndex = -1;

  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  SceneObject* AddRoot(std::unique_ptr<SceneObject> obj);
  std::unique_ptr<SceneObject> TakeRoot(SceneObject* obj);
  // Root by name, then a path below it ("Canvas/MainPanel").
  SceneObject* Find(std::string_view path) const;
  ~Scene();

 private:
  friend class Engine;
  friend class SceneObject;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

// Progress of an asynchronous scene load.
class SceneLoad {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  const std::string& Name() const { return name_; }
  // Held (false), a load stops at 0.9 and the new scene waits until it is
  // allowed again (a loading screen that must stay up long enough to read).
  // Loads asked for after it wait behind it.
  void AllowSceneActivation(bool allow) { allowActivation_ = allow; }
  bool SceneActivationAllowed() const { return allowActivation_; }
  // The main thread's share of each frame for getting the scene ready while
  // a spread switch keeps the old one on screen (below 0: the engine's
  // Engine::switchSliceSeconds). A loading screen, whose whole job is this
  // load, gives it more.
  void SetSliceSeconds(double seconds) { sliceSeconds_ = seconds; }

 private:
  friend class Engine;
  friend class Scenes;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
  double sliceSeconds_ = -1;
};

// Builds a scene's content. Called with an empty scene; false (after logging
// why) leaves the old scene in place. `step` builds only part of it for
// asynchronous loads; it sets `progress` (0..1) and returns true when done.
struct SceneSource {
  std::function<bool(Scene& into)> build;
};

// What gets a scene ready before it is built (its pictures drawn and
// uploaded), made when its load comes up and stepped once a frame while the
// old scene stays on screen. It lives until the new scene has started, so
// what it holds outlives the release of the switch.
class ScenePreparation {
 public:
  virtual ~ScenePreparation() = default;
  // One frame's share, at most about `budgetSeconds` of the main thread;
  // true once the scene is ready to build.
  virtual bool Step(double budgetSeconds) = 0;
  virtual float Progress() const = 0;  // 0..1
};

class Scenes {
 public:
  // The ordered scene list; positions count from 0.
  static void SetSceneList(std::vector<std::string> names);
  static const std::vector<std::string>& SceneList();
  // Where scene content comes from (the data-file loader installs one).
  using Provider = std::function<bool(std::string_view name, Scene& into)>;
  static void SetProvider(Provider provider);
  // Checks a scene before the old one is torn down; a scene it refuses is
  // not loaded and the old scene stays.
  using Checker = std::function<bool(std::string_view name)>;
  static void SetChecker(Checker checker);
  // Makes a scene's preparation (null: nothing to get ready). Used only
  // when the engine spreads switches over frames (Engine::spreadSceneLoads).
  using Preparer = std::function<std::unique_ptr<ScenePreparation>(std::string_view name)>;
  static void SetPreparer(Preparer preparer);

  static Scene& Active();
  static Scene& Survivors();
  // Replaces the active scene at the end of this frame.
  static void LoadScene(std::string_view name);
  static void LoadScene(int index);
  // Loads over several frames with a progress fraction (up to 0.9 while
  // loading, done once the new scene is active).
  // Either kind of load is spread over frames when the engine spreads
  // switches: the new scene is prepared while the old one stays on screen
  // (taking no input), and it becomes active only once it is whole.
  static std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  static Event<Scene&>& SceneLoaded();
};

}  // namespace core
