#include "core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/Setup.h"
#include "core/data/Registry.h"
#include "core/platform/Input.h"
#include "core/scene/SceneObject.h"
#include "core/time/Routine.h"
#include "core/time/Time.h"
#include "core/util/Log.h"

namespace core {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine()
    : types_(std::make_unique<TypeRegistry>()),
      routines_(std::make_unique<RoutineRunner>()),
      calls_(std::make_unique<CallRunner>()),
      active_(std::make_unique<Scene>()),
      survivors_(std::make_unique<Scene>()) {
  previous_ = g_engine;
  g_engine = this;
  Register(*types_);
  active_->name = "Untitled";
  survivors_->name = "DontDestroyOnLoad";
}

Engine::~Engine() {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Shutdown();
  DestroyScene(*active_);
  DestroyScene(*survivors_);
  FlushDestroys();
  routines_->Clear();
  calls_->Clear();
  active_.reset();
  survivors_.reset();
  systems_.clear();
  DestroyOwned();
  platform_.reset();
  g_engine = previous_;
}

Engine& Engine::Get() {
  if (!g_engine) {
    std::fprintf(stderr, "fatal: no core::Engine exists\n");
    std::abort();
  }
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

size_t Engine::NextOwnedIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Engine::DestroyOwned() {
  // A destructor may still read another part's state: take one at a time.
  while (!ownedOrder_.empty()) {
    OwnedEntry last = std::move(ownedOrder_.back());
    ownedOrder_.pop_back();
    owned_[last.index] = nullptr;
    last.holder.reset();
  }
}

void Engine::SetPlatform(std::unique_ptr<Platform> platform) { platform_ = std::move(platform); }

void Engine::RegisterUpdate(Component* c) { updates_.push_back(c); }

void Engine::UnregisterUpdate(Component* c) {
  // Tombstone now, compact after the update pass.
  for (auto& u : updates_)
    if (u == c) {
      u = nullptr;
      updatesDirty_ = true;
    }
  for (auto& s : starts_)
    if (s == c) s = nullptr;
}

void Engine::QueueStart(Component* c) { starts_.push_back(c); }
void Engine::QueueDestroy(SceneObject* obj) { destroyObjects_.push_back(obj); }
void Engine::QueueDestroy(Component* c) { destroyComponents_.push_back(c); }

size_t Engine::LiveUpdateCount() const {
  return static_cast<size_t>(std::count_if(updates_.begin(), updates_.end(), [](Component* c) { return c; }));
}

void Engine::Frame(double realSeconds) {
  Time::Advance(realSeconds);
  if (platform_) platform_->PollInput();

  // Messages posted while delivering wait for the next frame.
  size_t pending = messages_.size();
  for (size_t i = 0; i < pending && !messages_.empty(); ++i) {
    auto msg = std::move(messages_.front());
    messages_.pop_front();
    msg();
  }

  // Start every component enabled since the last frame; a Start may enable more.
  for (size_t i = 0; i < starts_.size(); ++i) {
    Component* c = starts_[i];
    if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  starts_.clear();
  // The new scene holds what it uses now; the rest of what its switch got
  // ready goes at the next release.
  lastPreparation_.reset();

  size_t count = updates_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updates_[i];
    if (c && c->started_) c->Update();
  }
  // Index loop: a system may be added lazily from inside another's update.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update();
  routines_->Tick();
  calls_->Tick();
  count = updates_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updates_[i];
    if (c && c->started_) c->LateUpdate();
  }
  if (updatesDirty_) {
    std::erase(updates_, nullptr);
    updatesDirty_ = false;
  }

  FlushDestroys();
  const uint64_t built = scenesBuilt_;
  ApplySceneChange();
  if (platform_) platform_->Render(scenesBuilt_ != built);
}

double Engine::SecondsUntilDue() const {
  if (!messages_.empty() || !pendingLoads_.empty()) return 0;
  for (Component* c : starts_)
    if (c && !c->started_) return 0;
  double due = std::min(routines_->SecondsUntilDue(), calls_->SecondsUntilDue());
  for (const auto& s : systems_) due = std::min(due, s->SecondsUntilDue());
  return due;
}

void Engine::RunFor(double seconds, bool realTime) {
  double start = realTime ? Time::RealTime() : Time::GameTime();
  // A frozen game clock never advances: cap the frames so callers cannot hang.
  for (int guard = 0; guard < 10'000'000; ++guard) {
    double now = realTime ? Time::RealTime() : Time::GameTime();
    if (now - start >= seconds - 1e-9) return;
    if (!realTime && Time::TimeScale() <= 0) return;
    Frame();
  }
}

namespace {

// Runs the disable/destroy hooks of a subtree, children first.
void RunDestroyHooks(SceneObject& obj, RoutineRunner& routines, CallRunner& calls) {
  for (size_t i = 0; i < obj.Children().size(); ++i) RunDestroyHooks(*obj.Children()[i], routines, calls);
  for (size_t i = 0; i < obj.Components().size(); ++i) {
    Component* c = obj.Components()[i].get();
    routines.StopAll(c);
    calls.CancelAll(c);
  }
}

}  // namespace

void Engine::FlushDestroys() {
  // Hooks may destroy more: loop until nothing is queued.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (Component* c : comps) {
      SceneObject* owner = c->object_;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      routines_->StopAll(c);
      calls_->CancelAll(c);
      auto& list = owner->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it != list.end()) {
        std::unique_ptr<Component> dead = std::move(*it);
        list.erase(it);
      }
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (SceneObject* obj : objs) {
      // Skip ones already freed as part of an ancestor in this batch.
      bool ancestorQueued = false;
      for (SceneObject* p = obj->parent_; p; p = p->parent_)
        if (std::find(objs.begin(), objs.end(), p) != objs.end()) ancestorQueued = true;
      if (ancestorQueued) continue;
      std::function<void(SceneObject&)> hooks = [&](SceneObject& o) {
        for (size_t i = 0; i < o.children_.size(); ++i) hooks(*o.children_[i]);
        for (size_t i = 0; i < o.components_.size(); ++i) {
          Component* c = o.components_[i].get();
          if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
          }
          if (c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
          }
          c->destroyed_ = true;
        }
      };
      hooks(*obj);
      RunDestroyHooks(*obj, *routines_, *calls_);
      std::unique_ptr<SceneObject> dead = obj->Detach();
    }
  }
}

void Engine::DestroyScene(Scene& scene) {
  for (auto& r : scene.roots_) SceneObject::Destroy(r.get());
}

void Engine::HoldInput(bool held) {
  if (held == inputHeld_) return;
  inputHeld_ = held;
  Input::Hold(held);
}

void Engine::ApplySceneChange() {
  if (pendingLoads_.empty()) return;
  PendingLoad& load = pendingLoads_.front();
  if (spreadSceneLoads && !load.prepared) {
    // The old scene stays on screen and takes no input until the new one is
    // whole: a second tap or a back press then would act on a screen that
    // is going.
    HoldInput(true);
    if (!load.preparation && preparer_) load.preparation = preparer_(load.name);
    const double slice = load.async && load.async->sliceSeconds_ >= 0 ? load.async->sliceSeconds_ : switchSliceSeconds;
    if (load.preparation && !load.preparation->Step(slice)) {
      if (load.async) load.async->progress_ = 0.9f * load.preparation->Progress();
      return;
    }
    load.prepared = true;
    // Ready: what is left waits for its frames and for leave to activate,
    // as the old scene would have, taking input again meanwhile.
    if (load.async && !load.async->done_) HoldInput(false);
  }
  // Asynchronous loads report progress for a few frames before switching;
  // a spread one reported the progress of its preparation instead.
  if (load.async && !load.async->done_) {
    constexpr int kFrames = 6;
    ++load.framesWaited;
    if (!spreadSceneLoads && load.framesWaited < kFrames) {
      load.async->progress_ = std::max(load.async->progress_, 0.9f * static_cast<float>(load.framesWaited) / kFrames);
      return;
    }
    load.async->progress_ = 0.9f;
    if (!load.async->allowActivation_) return;
  }
  PendingLoad taken = std::move(load);
  pendingLoads_.erase(pendingLoads_.begin());
  // The next load, if any, holds input again as it prepares.
  HoldInput(false);
  if (checker_ && !checker_(taken.name)) {
    Log::Error("LoadScene: \"" + taken.name + "\" cannot be loaded; the current scene stays");
    if (taken.async) taken.async->done_ = true;  // done, but the scene did not change
    return;
  }

  auto fresh = std::make_unique<Scene>();
  ++scenesBuilt_;
  fresh->name = taken.name;
  auto it = std::find(sceneList_.begin(), sceneList_.end(), taken.name);
  fresh->buildIndex = it == sceneList_.end() ? -1 : static_cast<int>(it - sceneList_.begin());

  DestroyScene(*active_);
  FlushDestroys();
  std::unique_ptr<Scene> old = std::move(active_);
  active_ = std::move(fresh);
  bool ok = provider_ ? provider_(taken.name, *active_) : false;
  if (!ok) {
    if (!provider_) Log::Error("LoadScene: no scene provider for \"" + taken.name + "\"");
    // The failed scene's half-built objects go; the game goes on with an empty scene.
    DestroyScene(*active_);
    FlushDestroys();
    active_->name = taken.name;
  }
  if (taken.async) {
    taken.async->progress_ = 1.0f;
    taken.async->done_ = true;
  }
  lastPreparation_ = std::move(taken.preparation);
  sceneLoaded_.Raise(*active_);
}

// ---- Scenes -------------------------------------------------------------

Engine::PendingLoad& Engine::PendingLoadOf(Engine& engine, std::string_view name) {
  PendingLoad& load = engine.pendingLoads_.emplace_back();
  load.name = std::string(name);
  return load;
}

void Scenes::SetSceneList(std::vector<std::string> names) { Engine::Get().sceneList_ = std::move(names); }
const std::vector<std::string>& Scenes::SceneList() { return Engine::Get().sceneList_; }
void Scenes::SetProvider(Provider provider) { Engine::Get().provider_ = std::move(provider); }
void Scenes::SetChecker(Checker checker) { Engine::Get().checker_ = std::move(checker); }
void Scenes::SetPreparer(Preparer preparer) { Engine::Get().preparer_ = std::move(preparer); }
Scene& Scenes::Active() { return *Engine::Get().active_; }
Scene& Scenes::Survivors() { return *Engine::Get().survivors_; }
Event<Scene&>& Scenes::SceneLoaded() { return Engine::Get().sceneLoaded_; }

void Scenes::LoadScene(std::string_view name) {
  Engine::PendingLoadOf(Engine::Get(), name);
}

void Scenes::LoadScene(int index) {
  auto& list = Engine::Get().sceneList_;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    Log::Error("LoadScene: no scene at position " + std::to_string(index));
    return;
  }
  LoadScene(list[static_cast<size_t>(index)]);
}

std::shared_ptr<SceneLoad> Scenes::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->name_ = std::string(name);
  Engine::PendingLoadOf(Engine::Get(), name).async = op;
  return op;
}

}  // namespace core
