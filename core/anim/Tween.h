#pragma once
// The animation service. A Tween is a cheap copyable handle to one animation;
// the engine's TweenSystem drives every live one once per frame.
//
//   Tweens::Scale(form, 1.5f, 0.1f).SetRealTime();
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Scale(form, 1.5f, 0.1f)).Append(Tweens::Scale(form, 0.8f, 0.12f));
//
// Timing rules:
// - A tween created during frame N (or between frames N and N+1) first
//   advances in frame N+1's system update, with that frame's whole delta. The
//   time that passed before it existed is never played.
// - The start value is read when the tween starts, i.e. at its first update
//   after the delay, so code may set up a pose after creating the tween.
// - Game-time tweens use Time::DeltaTime(), real-time ones
//   Time::UnscaledDeltaTime(); a frozen game clock holds game-time tweens.
// - A tween with a target ends quietly (no OnComplete) once the target is
//   destroyed. Transform tweens target the transform's object.
// - Callbacks may create, kill or complete any tween, including their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Engine.h"
#include "core/anim/Ease.h"
#include "core/math/Math.h"
#include "core/scene/Ref.h"

namespace core {

class Transform;

enum class LoopType {
  Restart,      // every loop plays from the start value again
  Yoyo,         // every other loop plays backwards
  Incremental,  // every loop continues from where the last one ended (sequences: as Restart)
};

namespace detail {
struct TweenState;
struct TweenAccess;
}

class Tween {
 public:
  Tween() = default;  // an empty handle: every call is a no-op

  // Builders, meant for before the tween starts. Ease, loops, target and
  // callbacks may also change while it runs; callbacks set after it ended
  // are dropped.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(double seconds);
  // count: how many times it plays (-1: forever; 0 counts as 1).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Runs on real time instead of game time. Ignored inside a sequence.
  Tween& SetRealTime(bool realTime = true);
  // The end value is added to the start value instead of replacing it.
  Tween& SetRelative(bool relative = true);
  Tween& SetTarget(const Trackable* target);
  // Runs after every frame's new value is applied.
  Tween& OnUpdate(std::function<void()> fn);
  // Runs once when the tween reaches its end (or is killed with complete).
  Tween& OnComplete(std::function<void()> fn);

  // Alive: not yet finished and not killed (waiting for its delay counts).
  bool IsActive() const;
  bool IsComplete() const;
  // Stops the tween where it is. complete=true jumps to the end value first
  // and runs OnComplete.
  void Kill(bool complete = false);
  // Time played past the delay, over all loops so far.
  double Elapsed() const;
  // One loop, without the delay. A sequence's duration is its timeline's.
  double Duration() const;
  int CompletedLoops() const;

  // False only for a default-made handle.
  bool Valid() const { return state_ != nullptr; }
  bool operator==(const Tween& o) const { return state_ == o.state_; }

 protected:
  friend class Sequence;
  friend struct detail::TweenAccess;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::TweenState> state_;
};

// A timeline of tweens and callbacks, itself a tween. Build it before it
// starts; a tween placed in a sequence is driven only by the sequence, from
// its own start value, delay and loops (a child that loops forever makes the
// sequence endless). SetEase eases the whole timeline (default Linear).
// Callbacks fire on forward passes only (not on the way back of a yoyo).
class Sequence : public Tween {
 public:
  Sequence() = default;

  // After the end of the timeline so far.
  Sequence& Append(const Tween& t);
  // Parallel to the last appended (or joined) one.
  Sequence& Join(const Tween& t);
  Sequence& Insert(double atTime, const Tween& t);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(double atTime, std::function<void()> fn);

  Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
  Sequence& SetDelay(double seconds) { Tween::SetDelay(seconds); return *this; }
  Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { Tween::SetLoops(count, type); return *this; }
  Sequence& SetRealTime(bool realTime = true) { Tween::SetRealTime(realTime); return *this; }
  Sequence& SetTarget(const Trackable* target) { Tween::SetTarget(target); return *this; }
  Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
  Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }

 private:
  friend struct detail::TweenAccess;
  explicit Sequence(std::shared_ptr<detail::TweenState> s) : Tween(std::move(s)) {}
  bool Add(const Tween& t, double at, const char* what);
};

namespace Tweens {

// Transform tweens; the target is the transform's object.
Tween Move(Transform& t, Vector3 to, float duration);       // world position
Tween LocalMove(Transform& t, Vector3 to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween AnchorMove(Transform& t, Vector2 to, float duration);  // layout anchored position
// Degrees about the screen axis; no wrapping, so 720 turns twice.
Tween Rotate(Transform& t, float degrees, float duration);   // world rotation
Tween LocalRotate(Transform& t, float degrees, float duration);
Tween Scale(Transform& t, Vector3 to, float duration);       // local scale
Tween Scale(Transform& t, float to, float duration);         // uniform

// Any value read and written through functions. With a target the tween ends
// quietly once it is destroyed and set() is never called after that.
Tween To(const Trackable* target, std::function<float()> get, std::function<void(float)> set,
         float to, float duration);
Tween To(const Trackable* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
         Vector2 to, float duration);
Tween To(const Trackable* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
         Vector3 to, float duration);
Tween To(const Trackable* target, std::function<Color()> get, std::function<void(Color)> set,
         Color to, float duration);

Sequence NewSequence();

// Kills the tweens whose target is `target` (also inside sequences); others
// go on.
void Kill(const Trackable* target, bool complete = false);
void KillAll(bool complete = false);
// Live tweens and sequences driven by the system (children of sequences are
// not counted on their own).
size_t ActiveCount();

}  // namespace Tweens

// Drives all tweens of one engine; added the first time a tween is made.
class TweenSystem : public System {
 public:
  TweenSystem();
  ~TweenSystem() override;
  static TweenSystem* Get();  // nullptr without an engine

  void Update() override;
  void Shutdown() override;
  // Every frame while a tween plays, except game-time ones while game time
  // stands still.
  double SecondsUntilDue() const override;

  void Add(std::shared_ptr<detail::TweenState> s);
  void KillTarget(const Trackable* target, bool complete);
  void KillAll(bool complete);
  size_t ActiveCount() const;

 private:
  void Compact();
  std::vector<std::shared_ptr<detail::TweenState>> live_;
  std::vector<std::shared_ptr<detail::TweenState>> graveyard_;
  bool dirty_ = false;
  bool shutdown_ = false;
};

}  // namespace core
