#pragma once
// The frame loop and the owner of all engine state for one run. Everything
// runs on one thread; nothing here takes a lock.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/Platform.h"
#include "core/scene/Scene.h"

namespace core {

class Component;
class RoutineRunner;
class CallRunner;
class TypeRegistry;

// A per-frame service (animations, event dispatch, downloads).
class System {
 public:
  virtual ~System() = default;
  // Runs after the components' Update, before LateUpdate.
  virtual void Update() {}
  // Called when the engine shuts down, before the scenes are destroyed.
  virtual void Shutdown() {}
  // Real seconds until this system needs its next frame: 0 when it works
  // every frame (the default), infinity when it has nothing to do until
  // something else (input, a message) wakes the engine.
  virtual double SecondsUntilDue() const { return 0; }
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  // One frame: time, input, queued messages, starts, updates, systems,
  // routines and delayed calls, late updates, deferred destroys, scene
  // change, render.
  void Frame(double realSeconds);
  void Frame() { Frame(fixedStep); }
  void RunFrames(int count) { for (int i = 0; i < count; ++i) Frame(); }
  // Runs frames until `seconds` of game (or real) time passed.
  void RunFor(double seconds, bool realTime = false);

  // Step used by headless runs and tests.
  double fixedStep = 1.0 / 60.0;

  // A loop at a player's pace sets it: a scene load first prepares the new
  // scene over several frames, a few milliseconds of the main thread each,
  // while the old one stays on screen and its input is held off. Fixed-step
  // runs leave it off and switch within one frame, frame for frame as ever.
  bool spreadSceneLoads = false;
  double switchSliceSeconds = 0.004;
  // A spread scene load is getting its scene ready: the old scene is on
  // screen and takes no input.
  bool Switching() const { return inputHeld_; }
  // Scenes put in place so far: a frame that changed it drew nothing, and
  // the next one shows the new scene.
  uint64_t ScenesBuilt() const { return scenesBuilt_; }

  // Delivered between frames, one at a time, in order.
  void Post(std::function<void()> message) { messages_.push_back(std::move(message)); }

  void SetPlatform(std::unique_ptr<Platform> platform);
  Platform* GetPlatform() const { return platform_.get(); }
  template <class T, class... A>
  T* AddSystem(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = s.get();
    systems_.push_back(std::move(s));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // The component types data files of this run may carry: the engine's own,
  // and what each game folder's Register adds (app/main.cpp).
  TypeRegistry& Types() { return *types_; }

  // What a part of the program keeps for this run: the engine's clock,
  // input, store, sound and random numbers, a folder's installed host or
  // managers. Made on first use; destroyed with the engine, after its
  // scenes and systems, newest first. Main thread only.
  template <class T>
  T& Owned() {
    const size_t index = OwnedIndex<T>();
    if (index >= owned_.size() || !owned_[index]) owned_.resize(std::max(owned_.size(), index + 1));
    if (!owned_[index]) {
      auto holder = std::make_unique<Holder<T>>();
      owned_[index] = &holder->value;
      ownedOrder_.push_back({index, std::move(holder)});
    }
    return *static_cast<T*>(owned_[index]);
  }

  RoutineRunner& Routines() { return *routines_; }
  CallRunner& Calls() { return *calls_; }

  // Frame hooks used by SceneObject and Component.
  void RegisterUpdate(Component* c);
  void UnregisterUpdate(Component* c);
  void QueueStart(Component* c);
  void QueueDestroy(SceneObject* obj);
  void QueueDestroy(Component* c);
  // Destroys what was queued; runs at the end of every frame.
  void FlushDestroys();

  size_t LiveUpdateCount() const;

  // Real seconds until something scheduled needs a frame: 0 when the next
  // frame has work now (messages, starts, a scene load, a busy system, a
  // routine polled every frame), infinity when nothing is scheduled. Loops
  // that draw only on change wait this long (capped) for input instead.
  double SecondsUntilDue() const;

 private:
  friend class Scenes;
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    T value{};
  };
  struct OwnedEntry {
    size_t index;
    std::unique_ptr<HolderBase> holder;
  };
  static size_t NextOwnedIndex();
  // One small number per type, the same for every engine.
  template <class T>
  static size_t OwnedIndex() {
    static const size_t index = NextOwnedIndex();
    return index;
  }
  void DestroyOwned();

  void ApplySceneChange();
  void HoldInput(bool held);
  struct PendingLoad;
  static PendingLoad& PendingLoadOf(Engine& engine, std::string_view name);
  void DestroyScene(Scene& scene);

  std::unique_ptr<TypeRegistry> types_;
  std::vector<void*> owned_;  // by OwnedIndex
  std::vector<OwnedEntry> ownedOrder_;
  std::unique_ptr<Platform> platform_;
  std::vector<std::unique_ptr<System>> systems_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<CallRunner> calls_;
  std::deque<std::function<void()>> messages_;

  std::vector<Component*> updates_;
  bool updatesDirty_ = false;
  uint64_t scenesBuilt_ = 0;  // scene switches so far
  std::vector<Component*> starts_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> survivors_;
  std::vector<std::string> sceneList_;
  Scenes::Provider provider_;
  Scenes::Checker checker_;
  Scenes::Preparer preparer_;
  // The last switch's preparation, kept until the new scene has started.
  std::unique_ptr<ScenePreparation> lastPreparation_;
  bool inputHeld_ = false;
  Event<Scene&> sceneLoaded_;
  struct PendingLoad {
    std::string name;
    std::shared_ptr<SceneLoad> async;  // null for a plain load
    int framesWaited = 0;
    std::unique_ptr<ScenePreparation> preparation;
    bool prepared = false;
  };
  std::vector<PendingLoad> pendingLoads_;
  Engine* previous_ = nullptr;
};

}  // namespace core
