#pragma once
// Behaviour attached to a scene object. Hooks run in this order: Awake once
// (when the object is first active in the hierarchy), OnEnable, Start once
// before the first Update, Update every frame, OnDisable, OnDestroy.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/scene/Event.h"
#include "core/scene/Ref.h"

namespace core {

class SceneObject;
class Transform;
class Routine;
// Component types describe their scene-set fields to one (core/data/Registry.h).
template <class C>
class TypeBuilder;

// The class name without its namespaces: "shell::MainPanel" -> "MainPanel".
std::string ClassName(const std::type_info& type);
struct RoutineHandle { uint64_t id = 0; explicit operator bool() const { return id != 0; } };
struct CallHandle { uint64_t id = 0; explicit operator bool() const { return id != 0; } };

enum class TimeKind { Game, Real };

class Component : public Trackable {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;

  // The simple class name ("MainPanel"), used as a key by panel caches and
  // data files.
  virtual std::string_view TypeName() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, object active in hierarchy and not destroyed.
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }

  // Timed routines and delayed calls owned by this component. Routines stop
  // when the component is disabled or destroyed; delayed calls only when it
  // is destroyed (or they are cancelled).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();
  CallHandle Invoke(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Game);
  CallHandle InvokeRepeating(double delay, double interval, std::function<void()> fn,
                             TimeKind kind = TimeKind::Game);
  void CancelInvoke(CallHandle h);
  void CancelAllInvokes();

  // Keeps a subscription for as long as this component lives.
  void Keep(Subscription s) { subscriptions_.push_back(std::move(s)); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;
  void Kill() { MarkDead(); }
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  std::vector<Subscription> subscriptions_;
};

}  // namespace core
