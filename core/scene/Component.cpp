/*
 * Switches a component on and off and hands its timed work to the engine. SetEnabled keeps
 * enabledCalled_, the update registration and the OnEnable/OnDisable hooks in step, and shares
 * that flag with SceneObject, which does the same when the hierarchy changes. Routines and delayed
 * calls are given to the engine with this component as their owner, so they can be stopped
 * together.
 */
#include "core/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "core/Engine.h"
#include "core/scene/SceneObject.h"
#include "core/time/Routine.h"

namespace core {

// Marks dead before subscriptions_ is torn down, so a Ref already reads empty while the cancel
// functions run.
Component::~Component() { MarkDead(); }

Transform& Component::GetTransform() const { return object_->GetTransform(); }

std::string ClassName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // __cxa_demangle returns a malloc buffer, so the deleter has to be std::free.
  std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && dem ? dem.get() : mangled;
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string_view Component::TypeName() const {
  // Demangled once per type. Map nodes never move, so the views stay valid
  // for the whole run.
  static std::unordered_map<std::type_index, std::string> names;
  auto [it, added] = names.try_emplace(std::type_index(typeid(*this)));
  if (added) it->second = ClassName(typeid(*this));
  return it->second;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  // Under an inactive object only the flag changes; ActivationChanged reads it once the object
  // becomes active.
  if (!object_ || !object_->ActiveInHierarchy()) return;
  Engine& engine = Engine::Get();
  if (on && !enabledCalled_) {
    // Set before the hook, so an OnEnable that disables the component again still gets its
    // OnDisable.
    enabledCalled_ = true;
    engine.RegisterUpdate(this);
    if (!started_) engine.QueueStart(this);
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    engine.UnregisterUpdate(this);
    engine.Routines().StopAll(this);
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) return {};  // an inactive component runs no routine
  return Engine::Get().Routines().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle h) { Engine::Get().Routines().Stop(h); }
void Component::StopAllRoutines() { Engine::Get().Routines().StopAll(this); }

CallHandle Component::Invoke(double seconds, std::function<void()> fn, TimeKind kind) {
  // Only destruction blocks a delayed call; a disabled component may still queue one.
  if (destroyed_) return {};
  return Engine::Get().Calls().Add(this, seconds, 0, std::move(fn), kind);
}
CallHandle Component::InvokeRepeating(double delay, double interval, std::function<void()> fn, TimeKind kind) {
  if (destroyed_) return {};
  return Engine::Get().Calls().Add(this, delay, interval, std::move(fn), kind);
}
void Component::CancelInvoke(CallHandle h) { Engine::Get().Calls().Cancel(h); }
void Component::CancelAllInvokes() { Engine::Get().Calls().CancelAll(this); }

}  // namespace core
