#pragma once
// Safe references: a Ref reads as empty once its target is destroyed, so no
// game code ever holds a pointer that can dangle.
#include <cassert>
#include <memory>

namespace core {

// Base of everything a Ref may point at. The shared flag outlives the object;
// it turns false when destruction is requested (not only when memory goes).
class Trackable {
 public:
  Trackable() : life_(std::make_shared<bool>(true)) {}
  Trackable(const Trackable&) : life_(std::make_shared<bool>(true)) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { *life_ = false; }

  bool IsAlive() const { return *life_; }
  std::weak_ptr<const bool> LifeToken() const { return life_; }

 protected:
  void MarkDead() { *life_ = false; }

 private:
  std::shared_ptr<bool> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) { Reset(other.Get()); }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? static_cast<const Trackable*>(target)->LifeToken() : std::weak_ptr<const bool>{};
  }
  T* Get() const {
    if (!ptr_) return nullptr;
    auto life = life_.lock();
    return (life && *life) ? ptr_ : nullptr;
  }
  // Use only a Ref known to be alive (ask Get or bool first): a debug build
  // stops here, with the reason, instead of going on through a null pointer.
  T* operator->() const { return Alive(); }
  T& operator*() const { return *Alive(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* Alive() const {
    T* target = Get();
    assert((target || !ptr_) && "a Ref used after its target was destroyed");
    assert(target && "an empty Ref used");
    return target;
  }

  T* ptr_ = nullptr;
  std::weak_ptr<const bool> life_;
};

// A class-wide `instance`: the first object created takes the place while it
// lives; once it is gone the next one offered takes it.
template <class T>
class InstanceSlot {
 public:
  void Offer(T* candidate) {
    if (!slot_.Get()) slot_.Reset(candidate);
  }
  void Release(T* holder) {
    if (slot_.Get() == holder) slot_.Reset();
  }
  T* Get() const { return slot_.Get(); }
  T* operator->() const { return slot_.Get(); }
  explicit operator bool() const { return slot_.Get() != nullptr; }

 private:
  Ref<T> slot_;
};

}  // namespace core
