/*
 * Keeps handlers in a shared list of shared slots and calls them in the order they subscribed. Add
 * makes a slot and a token whose cancel function holds only weak pointers, so a token may outlive
 * the event. Unsubscribing, Clear or a dead owner turns a slot's alive flag off, which Raise
 * checks before each call; Compact then drops the dead slots.
 */
#pragma once
// Multicast events. Subscribing returns a token that unsubscribes when it is
// destroyed; raising is safe while handlers subscribe, unsubscribe or destroy
// the subscriber.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/scene/Ref.h"

namespace core {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  // std::exchange leaves the source empty, so a moved-from token no longer cancels the slot.
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    // Emptied before the call, so a Reset reached from inside the cancel function does nothing.
    if (auto c = std::exchange(cancel_, nullptr)) c();
  }
  // Keep the handler for the event's whole life.
  void Release() { cancel_ = nullptr; }
  bool Active() const { return cancel_ != nullptr; }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
  struct Slot {
    std::function<void(Args...)> fn;
    std::weak_ptr<const bool> owner;  // empty: no owner
    // Tells a slot without an owner from one whose owner is gone, as lock() gives null for both.
    bool hasOwner = false;
    bool alive = true;
  };
  using SlotList = std::vector<std::shared_ptr<Slot>>;

 public:
  Event() : slots_(std::make_shared<SlotList>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) {
    return Add(std::move(fn), nullptr);
  }
  // The handler stops being called once `owner` is destroyed; no token needed.
  void Subscribe(const Trackable& owner, std::function<void(Args...)> fn) {
    Add(std::move(fn), &owner).Release();
  }

  void Raise(Args... args) {
    // The copied pointers also keep each slot and its fn in memory while it runs. A handler added
    // during this pass is first called by the next Raise.
    SlotList snapshot = *slots_;  // handlers may change the list
    for (auto& s : snapshot) {
      if (!s->alive) continue;
      if (s->hasOwner) {
        auto life = s->owner.lock();
        if (!life || !*life) { s->alive = false; continue; }
      }
      s->fn(args...);
    }
    Compact();
  }
  void operator()(Args... args) { Raise(args...); }

  void Clear() {
    // A Raise in progress walks its own copy, so emptying the list alone would not stop it.
    for (auto& s : *slots_) s->alive = false;
    slots_->clear();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& s : *slots_) n += s->alive ? 1 : 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  Subscription Add(std::function<void(Args...)> fn, const Trackable* owner) {
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    if (owner) {
      slot->owner = owner->LifeToken();
      slot->hasOwner = true;
    }
    slots_->push_back(slot);
    std::weak_ptr<SlotList> list = slots_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([list, weakSlot] {
      auto s = weakSlot.lock();
      if (!s) return;
      s->alive = false;
      if (auto l = list.lock()) std::erase(*l, s);
    });
  }
  void Compact() {
    std::erase_if(*slots_, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
  }

  std::shared_ptr<SlotList> slots_;
};

}  // namespace core
