/*
 * Animates values over time: a tween reads its start value on its first render, then turns elapsed
 * time into a loop and a position, eases it and writes the result to a transform or a setter.
 * TweenSystem advances the top-level states once a frame through Advance and Render; a sequence
 * hands its playhead on to its children through Sweep and GotoChild. Handles, sequences and the
 * system share states by shared_ptr. User callbacks may kill, complete or create tweens in the
 * middle of all this, so status is checked again after rendering and ended tweens stay listed
 * until Compact.
 */
#include "core/anim/Tween.h"

#include <cmath>
#include <limits>

#include "core/scene/SceneObject.h"
#include "core/scene/Transform.h"
#include "core/time/Time.h"
#include "core/util/Log.h"

namespace core {
namespace detail {
namespace {

// Ends closer than this count as reached, so float frame steps that add up to
// a hair under the duration still finish on the frame they should.
constexpr double kEps = 1e-6;
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

enum class Kind : uint8_t { Tweener, Sequence };
// Playing also covers a tween still waiting out its delay. Complete and Killed are final: nothing
// sets a state back to Playing.
enum class Status : uint8_t { Playing, Complete, Killed };
// Selects the Transform property that Read and Write use; Custom goes through the get and set
// functions instead.
enum class Prop : uint8_t { Custom, Position, LocalPosition, LocalX, LocalY, Anchored, Rotation, LocalRotation, Scale };

// Liveness of a Trackable without locking the weak pointer every frame (one
// thread: a token that has not expired still points at the flag).
struct Life {
  const Trackable* ptr = nullptr;
  std::weak_ptr<const bool> token;
  const bool* flag = nullptr;

  void Reset(const Trackable* t) {
    ptr = t;
    token = t ? t->LifeToken() : std::weak_ptr<const bool>{};
    flag = token.lock().get();
    if (!flag) ptr = nullptr;
  }
  // No pointer means there is nothing to follow and counts as alive, so a tween without a target
  // still runs. The expired test must come first, because the flag may be read only while its
  // token lives.
  bool Alive() const { return !ptr || (!token.expired() && *flag); }
};

using Callback = std::shared_ptr<const std::function<void()>>;

// One item on a sequence's timeline. The shared pointer keeps a child alive after Compact drops it
// from the system's own list.
struct Entry {
  std::shared_ptr<TweenState> child;  // null: a callback
  Callback callback;
  double at = 0;
  double span = 0;  // the child's delay and all its loops, fixed when the sequence starts
  double lastLocal = std::numeric_limits<double>::quiet_NaN();  // NaN: never reached
};

// buildEnd and lastAppendAt serve the building calls; lastLoop and lastPos remember where the
// playhead stood at the last render. Once prepared is set, the state's own duration holds the
// length of one pass.
struct SequenceData {
  std::vector<Entry> entries;
  double buildEnd = 0;
  double lastAppendAt = 0;
  int64_t lastLoop = -1;
  double lastPos = -kInf;
  bool prepared = false;
};

struct TweenState {
  // What the per-frame update reads comes first, to share cache lines.
  Kind kind = Kind::Tweener;
  Status status = Status::Playing;
  Prop prop = Prop::Custom;
  // How many of the four floats in start, end and to are in use.
  uint8_t comps = 1;
  bool realTime = false, relative = false, started = false;
  // rendering makes CompleteNow wait and completeRequested records that it was asked; endFired
  // keeps onComplete to one call per pass; nested stays set once a tween has been put in a
  // sequence, even after its parent is gone.
  bool rendering = false, completeRequested = false, endFired = false, nested = false;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int loops = 1;  // -1: forever
  uint64_t createdFrame = 0;
  double time = 0;    // since creation, delay included (top level only)
  double played = 0;  // play time of the last render
  double delay = 0, duration = 0;
  double loopBase = 0;  // start of the loop Locate found last
  int64_t loopIndex = 0;
  // Not owned. While it is set, the sequence drives this tween and TweenSystem skips it.
  TweenState* parent = nullptr;
  Transform* transform = nullptr;
  Life owner, target;  // owner: the object the transform belongs to
  float start[4]{}, end[4]{};
  Callback onUpdate;
  // Set-up and rare paths.
  float to[4]{};
  Callback onComplete;
  std::function<void(float*)> get;
  std::function<void(const float*)> set;
  std::unique_ptr<SequenceData> seq;

  // A handle can keep a child alive longer than its sequence, so the children's raw parent
  // pointers are cleared here.
  ~TweenState() {
    if (seq)
      for (auto& e : seq->entries)
        if (e.child && e.child->parent == this) e.child->parent = nullptr;
  }
};

struct TweenAccess {
  static Tween Make(std::shared_ptr<TweenState> s) { return Tween(std::move(s)); }
  static Sequence MakeSequence(std::shared_ptr<TweenState> s) { return Sequence(std::move(s)); }
};

namespace {

void Invoke(Callback cb) {  // by value: the callback may replace itself
  if (cb && *cb) (*cb)();
}

// ---- durations ------------------------------------------------------------

double Span(const TweenState& s);

// Length of one pass, delay excluded. Until a sequence starts, the children are measured afresh,
// since a delay or loop count may be set after they were added: a 1 s child placed at 0 and later
// given two loops stretches the pass from 1 s to 2 s.
double LoopDuration(const TweenState& s) {
  if (s.kind == Kind::Tweener || s.seq->prepared) return s.duration;
  double d = s.seq->buildEnd;
  for (auto& e : s.seq->entries) d = std::max(d, e.at + (e.child ? Span(*e.child) : 0.0));
  return d;
}

// Zero-length and endless timelines play once.
int EffectiveLoops(const TweenState& s, double d) { return (d > 0 && std::isfinite(d)) ? s.loops : 1; }

// All loops without the delay: 0.5 s played three times is 1.5. Infinity stands for endless,
// whether through the loop count or an endless child.
double Total(const TweenState& s) {
  double d = LoopDuration(s);
  int loops = EffectiveLoops(s, d);
  if (!std::isfinite(d) || loops < 0) return kInf;
  return d * loops;
}

double Span(const TweenState& s) { return s.delay + Total(s); }

// Splits play time into a loop index and a position in that loop. With d = 0.5 and three loops,
// 0.7 gives loop 1 at 0.2, while 1.5 gives loop 2 at 0.5: the very end belongs to the last loop
// and not to the start of a fourth.
void Locate(TweenState& s, double play, int64_t& loop, double& pos) {
  double d = s.duration;
  loop = 0;
  pos = 0;
  if (!(d > 0)) return;
  if (play < d - kEps || !std::isfinite(d)) {  // the first loop: no division
    pos = play;
    return;
  }
  int loops = EffectiveLoops(s, d);
  if (loops > 0 && play >= d * loops - kEps) {
    loop = loops - 1;
    pos = d;
    return;
  }
  // Endless loops: stay on the cached loop while the play time is inside it.
  if (play >= s.loopBase && play < s.loopBase + d) {
    loop = s.loopIndex;
    pos = play - s.loopBase;
    return;
  }
  // The clamp absorbs rounding in play - f * d, so the position stays within the loop.
  double f = std::floor(play / d);
  loop = static_cast<int64_t>(f);
  pos = std::clamp(play - f * d, 0.0, d);
  s.loopIndex = loop;
  s.loopBase = f * d;
}

// Under Yoyo the odd loops, counted from 0, run backward.
bool Backward(const TweenState& s, int64_t loop) { return s.loopType == LoopType::Yoyo && (loop & 1); }

// ---- values ---------------------------------------------------------------

void Read(TweenState& s, float* v) {
  if (s.prop == Prop::Custom) {
    if (s.get) s.get(v);
    return;
  }
  Transform& t = *s.transform;
  switch (s.prop) {
    case Prop::Position: { Vector3 p = t.Position(); v[0] = p.x; v[1] = p.y; v[2] = p.z; break; }
    case Prop::LocalPosition: { Vector3 p = t.LocalPosition(); v[0] = p.x; v[1] = p.y; v[2] = p.z; break; }
    case Prop::LocalX: v[0] = t.LocalPosition().x; break;
    case Prop::LocalY: v[0] = t.LocalPosition().y; break;
    case Prop::Anchored: { Vector2 p = t.AnchoredPosition(); v[0] = p.x; v[1] = p.y; break; }
    case Prop::Rotation: v[0] = t.Rotation(); break;
    case Prop::LocalRotation: v[0] = t.LocalRotation(); break;
    case Prop::Scale: { Vector3 p = t.LocalScale(); v[0] = p.x; v[1] = p.y; v[2] = p.z; break; }
    case Prop::Custom: break;
  }
}

void Write(TweenState& s, const float* v) {
  if (s.prop == Prop::Custom) {
    if (s.set) s.set(v);
    return;
  }
  Transform& t = *s.transform;
  switch (s.prop) {
    case Prop::Position: t.SetPosition({v[0], v[1], v[2]}); break;
    case Prop::LocalPosition: t.SetLocalPosition({v[0], v[1], v[2]}); break;
    // Reads the position back and changes one axis, so a LocalX and a LocalY tween can run on the
    // same transform together.
    case Prop::LocalX: { Vector3 p = t.LocalPosition(); p.x = v[0]; t.SetLocalPosition(p); break; }
    case Prop::LocalY: { Vector3 p = t.LocalPosition(); p.y = v[0]; t.SetLocalPosition(p); break; }
    case Prop::Anchored: t.SetAnchoredPosition({v[0], v[1]}); break;
    case Prop::Rotation: t.SetRotation(v[0]); break;
    case Prop::LocalRotation: t.SetLocalRotation(v[0]); break;
    case Prop::Scale: t.SetLocalScale({v[0], v[1], v[2]}); break;
    case Prop::Custom: break;
  }
}

// Both the transform's owner and the target must live. When they are the same object, as the
// transform factories set them, one test is enough.
bool Alive(const TweenState& s) {
  return s.owner.Alive() && (s.target.ptr == s.owner.ptr || s.target.Alive());
}

// ---- playing --------------------------------------------------------------

void Render(TweenState& s, double play, bool silent);
void CompleteNow(TweenState& s);

// Runs at the first render, after the delay, so a tween starts from the value its property has by
// then and not from the one it had when created.
void Start(TweenState& s) {
  s.started = true;
  if (s.kind == Kind::Sequence) {
    auto& q = *s.seq;
    // Freezes every child's span for the rest of the run; Sweep and GotoChild rely on it not
    // changing.
    for (auto& e : q.entries) e.span = e.child ? Span(*e.child) : 0.0;
    // Must come before prepared is set, since LoopDuration would otherwise return the unmeasured
    // duration.
    s.duration = LoopDuration(s);
    q.prepared = true;
    return;
  }
  if (Alive(s)) Read(s, s.start);
  for (int i = 0; i < s.comps; ++i) s.end[i] = s.relative ? s.start[i] + s.to[i] : s.to[i];
}

void RenderTweener(TweenState& s, double play) {
  int64_t loop;
  double pos;
  Locate(s, play, loop, pos);
  double d = s.duration;
  // A backward loop mirrors time before easing: with d = 2, position 0.5 gives t = 0.75. Zero
  // length jumps straight to the end value.
  double t = d > 0 ? (Backward(s, loop) ? (d - pos) / d : pos / d) : 1.0;
  float e = EaseEvaluate(s.ease, static_cast<float>(t));
  float v[4];
  bool incremental = s.loopType == LoopType::Incremental && loop > 0;
  for (int i = 0; i < s.comps; ++i) {
    float span = s.end[i] - s.start[i];
    // Incremental loops stack whole spans: from 0 to 10, in loop 2 with e = 0.5, the value is 0 +
    // 20 + 5 = 25.
    v[i] = incremental ? s.start[i] + span * static_cast<float>(loop) + span * e : s.start[i] + span * e;
  }
  Write(s, v);
}

// Drives one child of a sequence to `local` (time from its place on the
// timeline, its delay included).
void GotoChild(TweenState& c, double local, double span, bool silent) {
  if (!Alive(c)) {
    c.status = Status::Killed;  // the target went: end quietly
    return;
  }
  // The playhead is in the child's delay. A child that has already started was rewound to here, so
  // its start value is written back without callbacks, and clearing endFired lets it complete
  // again on the next pass.
  if (local < c.delay) {
    if (c.started) Render(c, 0, true);
    c.endFired = false;
    return;
  }
  double play = local - c.delay;
  // Snapping to the exact end makes the child land on its final value even when the frame step
  // overshoots or stops a hair short.
  bool atEnd = local >= span - kEps;
  if (atEnd) play = span - c.delay;
  Render(c, play, silent);
  if (c.status != Status::Playing) return;
  if (!atEnd) {
    c.endFired = false;
  } else if (!silent && !c.endFired) {
    c.endFired = true;
    c.rendering = true;  // a Kill(true) from its own callback must not fire it again
    Invoke(c.onComplete);
    c.rendering = false;
  }
  // A Kill(true) made during the render or the completion callback was only recorded; it takes
  // effect here, once rendering is off.
  if (c.completeRequested) CompleteNow(c);
}

// Moves a sequence's playhead from `from` to `to` within one pass: children in
// timeline order going forward, in reverse going back.
void Sweep(TweenState& s, double from, double to, bool silent) {
  auto& entries = s.seq->entries;
  bool forward = to >= from;
  size_t n = entries.size();
  for (size_t k = 0; k < n; ++k) {
    // Any child or callback may have killed or completed the sequence, so this is asked again
    // before each entry.
    if (s.status != Status::Playing || s.completeRequested) return;
    // Entries keep the order in which they were added. Going forward, a later entry that moves the
    // same property therefore writes last.
    Entry& e = entries[forward ? k : n - 1 - k];
    if (!e.child) {
      // The range is open at `from` and closed at `to`: a callback at 0.5 fires on the step from
      // 0.4 to 0.5 and not again from 0.5 to 0.6.
      if (forward && !silent && from < e.at && e.at <= to) Invoke(e.callback);
      continue;
    }
    TweenState& c = *e.child;
    if (c.status != Status::Playing) continue;
    double local = to - e.at;
    if (std::isnan(e.lastLocal) && local < 0) continue;  // not reached yet
    // A child at 1 with a span of 0.5 has local time 1 when the playhead is at 2; this cuts it to
    // 0.5. Later steps give 0.5 again and skip the child, so it no longer overwrites its property.
    double clamped = local >= e.span - kEps ? e.span : std::max(0.0, local);
    if (clamped == e.lastLocal) continue;
    e.lastLocal = clamped;
    GotoChild(c, clamped, e.span, silent);
  }
}

void RenderSequence(TweenState& s, double play, bool silent) {
  auto& q = *s.seq;
  double d = s.duration;
  int64_t loop;
  double pos;
  Locate(s, play, loop, pos);
  bool back = Backward(s, loop);
  double p = back ? d - pos : pos;
  // A sequence's ease bends its whole timeline. The clamp keeps overshooting curves such as Back
  // from moving the playhead outside 0..d.
  if (d > 0 && std::isfinite(d) && s.ease != Ease::Linear)
    p = d * Clamp01(EaseEvaluate(s.ease, static_cast<float>(p / d)));
  if (loop != q.lastLoop) {
    if (q.lastLoop >= 0 && loop > q.lastLoop) {
      // Finish the pass that was playing, then rewind for a restart.
      Sweep(s, q.lastPos, Backward(s, q.lastLoop) ? 0 : d, silent);
      if (s.status != Status::Playing || s.completeRequested) return;
      // Silent, so the children go back to their start values without update or completion calls.
      // Yoyo needs no rewind because the next pass runs back from the end.
      if (s.loopType != LoopType::Yoyo) Sweep(s, d, 0, true);
    }
    if (!back) q.lastPos = -kInf;  // a forward pass also fires callbacks placed at 0
    q.lastLoop = loop;
  }
  Sweep(s, q.lastPos, p, silent);
  q.lastPos = p;
  if (silent && p <= 0) {
    // Rewound to the very start (a parent restarting): the next pass is a fresh one.
    q.lastLoop = -1;
    q.lastPos = -kInf;
  }
}

// Shows the state at `play` seconds, delay excluded. A silent render still writes values but skips
// onUpdate and, in a sequence, the entries' callbacks.
void Render(TweenState& s, double play, bool silent) {
  // Restored rather than cleared, so a nested call cannot lift the guard that an outer one still
  // needs.
  bool wasRendering = s.rendering;
  s.rendering = true;
  s.played = play;
  if (!s.started) Start(s);
  if (s.kind == Kind::Tweener) {
    if (Alive(s)) RenderTweener(s, play);
  } else {
    RenderSequence(s, play, silent);
  }
  // Skipped when a setter or a child's callback has just ended this tween or asked for its
  // completion.
  if (!silent && s.status == Status::Playing && !s.completeRequested) Invoke(s.onUpdate);
  s.rendering = wasRendering;
}

void MarkChildren(TweenState& s, Status status) {
  if (!s.seq) return;
  for (auto& e : s.seq->entries)
    if (e.child && e.child->status == Status::Playing) {
      e.child->status = status;
      MarkChildren(*e.child, status);
    }
}

// The status changes before the callback runs, so a Kill from inside onComplete does nothing.
// Children still playing are marked complete without their own callbacks.
void Finish(TweenState& s) {
  s.status = Status::Complete;
  s.completeRequested = false;
  MarkChildren(s, Status::Complete);
  if (!s.endFired) {
    s.endFired = true;
    Invoke(s.onComplete);
  }
}

// Ends the tween where it stands: no value is written and no callback runs.
void KillQuietly(TweenState& s) {
  s.status = Status::Killed;
  MarkChildren(s, Status::Killed);
}

// Jumps to the end (an endless tween: to the end of its current loop) and
// completes. Deferred while the tween is inside its own render.
void CompleteNow(TweenState& s) {
  if (s.status != Status::Playing) return;
  if (s.rendering) {
    s.completeRequested = true;
    return;
  }
  if (!Alive(s)) {
    KillQuietly(s);
    return;
  }
  double total = Total(s);
  if (std::isfinite(total)) {
    s.time = s.delay + total;
    // A tween already shown at its end is not rendered again, which spares a second onUpdate.
    if (!s.started || s.played < total) Render(s, total, false);
  } else if (s.kind == Kind::Tweener && s.duration > 0 && std::isfinite(s.duration)) {
    // With d = 1 and 2.3 played this gives 3. Rendering half a kEps earlier keeps Locate in loop 2
    // at its end, where exactly 3 would wrap to the start of loop 3.
    double loopEnd = (std::floor(s.played / s.duration) + 1) * s.duration;
    Render(s, loopEnd - kEps / 2, false);
  }
  if (s.status != Status::Playing) return;
  Finish(s);
}

// Frees callbacks and children of a tween that ended (breaks cycles through
// lambdas that capture their own handle).
void Release(TweenState& s) {
  s.get = nullptr;
  s.set = nullptr;
  s.onUpdate.reset();
  s.onComplete.reset();
  if (!s.seq) return;
  // Moved out first, because destroying callbacks can run code that reaches this sequence again;
  // by then its list is already empty.
  auto entries = std::move(s.seq->entries);
  s.seq->entries.clear();
  for (auto& e : entries) {
    e.callback.reset();
    if (!e.child) continue;
    if (e.child->parent == &s) e.child->parent = nullptr;
    Release(*e.child);
  }
}

// One frame's step for a top-level tween. Its target is checked first, so a tween whose object is
// gone ends without onComplete even while time stands still.
void Advance(TweenState& s, double dt) {
  if (!Alive(s)) {
    KillQuietly(s);
    return;
  }
  if (!(dt > 0)) return;
  s.time += dt;
  if (s.time < s.delay) return;
  double play = s.time - s.delay;
  double total = Total(s);
  // Never true for an endless tween, whose total is infinity.
  bool atEnd = play >= total - kEps;
  if (atEnd) play = total;
  Render(s, play, false);
  if (s.status != Status::Playing) return;
  if (s.completeRequested) {
    s.completeRequested = false;
    // At the end the final value has just been written, so finishing is enough; elsewhere
    // CompleteNow still has to jump there.
    if (atEnd) Finish(s); else CompleteNow(s);
    return;
  }
  if (atEnd) Finish(s);
}

// Returns true only when this tween itself matches. A match is not searched further, as ending a
// sequence ends its children too; otherwise each child is tried in turn.
bool KillMatching(TweenState& s, const Trackable* target, bool complete) {
  if (s.status != Status::Playing) return false;
  if (s.target.ptr == target) {
    if (complete) CompleteNow(s); else KillQuietly(s);
    return true;
  }
  if (s.seq)
    for (size_t i = 0; i < s.seq->entries.size(); ++i)
      if (auto c = s.seq->entries[i].child) KillMatching(*c, target, complete);
  return false;
}

// Creates the state and lists it with the system. If no engine is running the state is born
// killed, so its handle still works but nothing plays.
std::shared_ptr<TweenState> NewState(Kind kind, float duration) {
  auto s = std::make_shared<TweenState>();
  s->kind = kind;
  s->duration = duration > 0 ? duration : 0.0;  // also NaN
  if (kind == Kind::Sequence) {
    s->seq = std::make_unique<SequenceData>();
    // Sequences default to linear, so their children run at their own pace unless SetEase asks
    // otherwise.
    s->ease = Ease::Linear;
  }
  if (TweenSystem* sys = TweenSystem::Get()) {
    sys->Add(s);
  } else {
    Log::Error("Tween: no engine is running; the animation does nothing");
    s->status = Status::Killed;
  }
  return s;
}

// `to` must hold exactly `comps` values, at most four. The transform's object becomes owner and
// target, so Kill on that object finds the tween and its destruction ends it.
Tween MakeTransform(Transform& t, Prop prop, int comps, std::initializer_list<float> to, float duration) {
  auto s = NewState(Kind::Tweener, duration);
  s->prop = prop;
  s->comps = static_cast<uint8_t>(comps);
  s->transform = &t;
  s->owner.Reset(&t.Object());
  s->target.Reset(&t.Object());
  int i = 0;
  for (float v : to) s->to[i++] = v;
  return TweenAccess::Make(std::move(s));
}

Tween MakeCustom(const Trackable* target, int comps, const float* to, float duration,
                 std::function<void(float*)> get, std::function<void(const float*)> set, bool valid) {
  auto s = NewState(Kind::Tweener, duration);
  if (!valid) {
    Log::Error("Tweens::To: a getter and a setter are needed; the animation does nothing");
    KillQuietly(*s);
  }
  s->comps = static_cast<uint8_t>(comps);
  s->target.Reset(target);
  for (int i = 0; i < comps; ++i) s->to[i] = to[i];
  // A killed state keeps no functions, since they might hold its own handle and never be freed.
  if (s->status == Status::Playing) {
    s->get = std::move(get);
    s->set = std::move(set);
  }
  return TweenAccess::Make(std::move(s));
}

// Asks the whole chain of parents: a sequence nested in one that has started can no longer be
// changed, even if its own turn has not come.
bool Building(const TweenState& s) {
  for (const TweenState* p = &s; p; p = p->parent)
    if (p->started || p->status != Status::Playing) return false;
  return true;
}

}  // namespace
}  // namespace detail

using detail::Status;
using detail::TweenState;

// ---- Tween ------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

// Counted before the first loop only. Negative and NaN values become 0.
Tween& Tween::SetDelay(double seconds) {
  if (state_) state_->delay = seconds > 0 ? seconds : 0.0;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (state_) {
    // Any negative count means forever, and 0 plays once.
    state_->loops = count < 0 ? -1 : std::max(1, count);
    state_->loopType = type;
  }
  return *this;
}

// Matters for top-level tweens only; children follow the time of their sequence.
Tween& Tween::SetRealTime(bool realTime) {
  if (state_) state_->realTime = realTime;
  return *this;
}

// Takes effect only if set before the first render, when Start computes the end value.
Tween& Tween::SetRelative(bool relative) {
  if (state_) state_->relative = relative;
  return *this;
}

// Changes which object Kill matches and whose life is followed. The owner of a transform is still
// checked besides it, and null means no target at all.
Tween& Tween::SetTarget(const Trackable* target) {
  if (state_) state_->target.Reset(target);
  return *this;
}

// An ended tween never calls back, so it keeps no callbacks (they might hold
// its own handle and never be freed).
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (state_ && state_->status == Status::Playing) state_->onUpdate = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (state_ && state_->status == Status::Playing) state_->onComplete = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
  return *this;
}

bool Tween::IsActive() const { return state_ && state_->status == Status::Playing; }
bool Tween::IsComplete() const { return state_ && state_->status == Status::Complete; }

void Tween::Kill(bool complete) {
  if (!state_ || state_->status != Status::Playing) return;
  auto keep = state_;  // the callbacks may drop this handle
  if (complete) detail::CompleteNow(*keep);
  else detail::KillQuietly(*keep);
}

// Play time at the last render, without the delay.
double Tween::Elapsed() const { return state_ ? state_->played : 0.0; }
double Tween::Duration() const { return state_ ? detail::LoopDuration(*state_) : 0.0; }

int Tween::CompletedLoops() const {
  if (!state_) return 0;
  double d = detail::LoopDuration(*state_);
  if (!(d > 0) || !std::isfinite(d)) return state_->status == Status::Complete ? 1 : 0;
  // kEps makes a sum that falls just short count as done: 1.4999999 played at 0.5 per loop gives
  // 3.
  double n = std::floor((state_->played + detail::kEps) / d);
  int loops = state_->loops;
  if (loops > 0) n = std::min(n, static_cast<double>(loops));
  // The cap keeps an endless tween's count within int.
  return static_cast<int>(std::min(n, 2.0e9));
}

// ---- Sequence ---------------------------------------------------------------

bool Sequence::Add(const Tween& t, double at, const char* what) {
  if (!state_ || !state_->seq) return false;
  TweenState& s = *state_;
  if (!t.state_) {
    Log::Warning(std::string("Sequence::") + what + ": empty tween");
    return false;
  }
  TweenState& c = *t.state_;
  if (!detail::Building(s)) {
    Log::Warning(std::string("Sequence::") + what + ": the sequence has already started or ended");
    return false;
  }
  if (c.status != Status::Playing || c.started || c.nested) {
    Log::Warning(std::string("Sequence::") + what + ": the tween has started, ended or is in a sequence");
    return false;
  }
  // Walks up from this sequence, so a loop through several levels is refused as well.
  for (TweenState* p = &s; p; p = p->parent)
    if (p == &c) {
      Log::Warning(std::string("Sequence::") + what + ": a sequence cannot hold itself");
      return false;
    }
  c.parent = &s;
  c.nested = true;
  at = at > 0 ? at : 0.0;
  s.seq->entries.push_back({t.state_, nullptr, at});
  s.seq->buildEnd = std::max(s.seq->buildEnd, at + detail::Span(c));
  return true;
}

Sequence& Sequence::Append(const Tween& t) {
  if (state_ && state_->seq) {
    // Read before Add, which moves buildEnd on.
    double at = state_->seq->buildEnd;
    if (Add(t, at, "Append")) state_->seq->lastAppendAt = at;
  }
  return *this;
}

// Starts together with the last appended tween, whatever was added since. After Append of 0.3 s
// and Join of 0.5 s, both begin at 0 and the next Append begins at 0.5.
Sequence& Sequence::Join(const Tween& t) {
  if (state_ && state_->seq) Add(t, state_->seq->lastAppendAt, "Join");
  return *this;
}

Sequence& Sequence::Insert(double atTime, const Tween& t) {
  Add(t, atTime, "Insert");
  return *this;
}

// Moves only the end of the timeline, so a later Join still lines up with the last appended tween.
Sequence& Sequence::AppendInterval(double seconds) {
  if (state_ && state_->seq && detail::Building(*state_)) state_->seq->buildEnd += seconds > 0 ? seconds : 0.0;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (state_ && state_->seq) InsertCallback(state_->seq->buildEnd, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(double atTime, std::function<void()> fn) {
  if (!state_ || !state_->seq || !fn) return *this;
  if (!detail::Building(*state_)) {
    Log::Warning("Sequence::InsertCallback: the sequence has already started or ended");
    return *this;
  }
  atTime = atTime > 0 ? atTime : 0.0;
  detail::Entry e;
  e.callback = std::make_shared<const std::function<void()>>(std::move(fn));
  e.at = atTime;
  state_->seq->entries.push_back(std::move(e));
  // Stretches the timeline to the callback, so one placed after the last tween is still reached.
  state_->seq->buildEnd = std::max(state_->seq->buildEnd, atTime);
  return *this;
}

// ---- factories ----------------------------------------------------------------

namespace Tweens {

using detail::Prop;

Tween Move(Transform& t, Vector3 to, float duration) {
  return detail::MakeTransform(t, Prop::Position, 3, {to.x, to.y, to.z}, duration);
}
Tween LocalMove(Transform& t, Vector3 to, float duration) {
  return detail::MakeTransform(t, Prop::LocalPosition, 3, {to.x, to.y, to.z}, duration);
}
Tween LocalMoveX(Transform& t, float to, float duration) {
  return detail::MakeTransform(t, Prop::LocalX, 1, {to}, duration);
}
Tween LocalMoveY(Transform& t, float to, float duration) {
  return detail::MakeTransform(t, Prop::LocalY, 1, {to}, duration);
}
Tween AnchorMove(Transform& t, Vector2 to, float duration) {
  return detail::MakeTransform(t, Prop::Anchored, 2, {to.x, to.y}, duration);
}
Tween Rotate(Transform& t, float degrees, float duration) {
  return detail::MakeTransform(t, Prop::Rotation, 1, {degrees}, duration);
}
Tween LocalRotate(Transform& t, float degrees, float duration) {
  return detail::MakeTransform(t, Prop::LocalRotation, 1, {degrees}, duration);
}
Tween Scale(Transform& t, Vector3 to, float duration) {
  return detail::MakeTransform(t, Prop::Scale, 3, {to.x, to.y, to.z}, duration);
}
Tween Scale(Transform& t, float to, float duration) {
  return detail::MakeTransform(t, Prop::Scale, 3, {to, to, to}, duration);
}

Tween To(const Trackable* target, std::function<float()> get, std::function<void(float)> set, float to,
         float duration) {
  // Tested before the moves: the lambdas that wrap get and set are never empty themselves, so
  // MakeCustom could not tell afterwards.
  bool valid = get && set;
  return detail::MakeCustom(
      target, 1, &to, duration, [g = std::move(get)](float* v) { v[0] = g(); },
      [s = std::move(set)](const float* v) { s(v[0]); }, valid);
}

Tween To(const Trackable* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
         Vector2 to, float duration) {
  bool valid = get && set;
  float t[2] = {to.x, to.y};
  return detail::MakeCustom(
      target, 2, t, duration,
      [g = std::move(get)](float* v) { Vector2 p = g(); v[0] = p.x; v[1] = p.y; },
      [s = std::move(set)](const float* v) { s({v[0], v[1]}); }, valid);
}

Tween To(const Trackable* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
         Vector3 to, float duration) {
  bool valid = get && set;
  float t[3] = {to.x, to.y, to.z};
  return detail::MakeCustom(
      target, 3, t, duration,
      [g = std::move(get)](float* v) { Vector3 p = g(); v[0] = p.x; v[1] = p.y; v[2] = p.z; },
      [s = std::move(set)](const float* v) { s({v[0], v[1], v[2]}); }, valid);
}

Tween To(const Trackable* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
         float duration) {
  bool valid = get && set;
  float t[4] = {to.r, to.g, to.b, to.a};
  return detail::MakeCustom(
      target, 4, t, duration,
      [g = std::move(get)](float* v) { Color c = g(); v[0] = c.r; v[1] = c.g; v[2] = c.b; v[3] = c.a; },
      [s = std::move(set)](const float* v) { s({v[0], v[1], v[2], v[3]}); }, valid);
}

Sequence NewSequence() { return detail::TweenAccess::MakeSequence(detail::NewState(detail::Kind::Sequence, 0)); }

namespace {
// Looks without creating, so killing or counting never adds a system to an engine that has not
// animated anything.
TweenSystem* Existing() { return Engine::Exists() ? Engine::Get().GetSystem<TweenSystem>() : nullptr; }
}  // namespace

void Kill(const Trackable* target, bool complete) {
  if (!target) return;
  if (TweenSystem* sys = Existing()) sys->KillTarget(target, complete);
}

void KillAll(bool complete) {
  if (TweenSystem* sys = Existing()) sys->KillAll(complete);
}

size_t ActiveCount() {
  TweenSystem* sys = Existing();
  return sys ? sys->ActiveCount() : 0;
}

}  // namespace Tweens

// ---- TweenSystem --------------------------------------------------------------

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() { Shutdown(); }

// Adds the system on first use; null only when there is no engine.
TweenSystem* TweenSystem::Get() {
  if (!Engine::Exists()) return nullptr;
  Engine& engine = Engine::Get();
  if (auto* sys = engine.GetSystem<TweenSystem>()) return sys;
  return engine.AddSystem<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<detail::TweenState> s) {
  if (shutdown_) {
    s->status = Status::Killed;
    return;
  }
  // Lets Update recognise tweens made during the current frame.
  s->createdFrame = Time::FrameCount();
  live_.push_back(std::move(s));
}

void TweenSystem::Update() {
  const uint64_t frame = Time::FrameCount();
  const double game = Time::DeltaTime();
  const double real = Time::UnscaledDeltaTime();
  // Index loop over a size taken now: callbacks may add tweens (they start
  // next frame) and the vector may grow under us.
  const size_t n = live_.size();
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    TweenState& s = *live_[i];  // the vector's pointer keeps it alive until Compact
    // Ended by a callback, by Kill or by joining a sequence since the last pass; Compact sorts
    // these out below.
    if (s.parent || s.status != Status::Playing) {
      dirty_ = true;
      continue;
    }
    // This frame's delta covers time from before the tween existed, so it is not counted.
    if (s.createdFrame == frame) continue;
    detail::Advance(s, s.realTime ? real : game);
    if (s.status != Status::Playing) dirty_ = true;
  }
  if (dirty_) Compact();
}

// Keeps the running top-level tweens in order by shifting them down over the gaps, and moves ended
// ones to the graveyard.
void TweenSystem::Compact() {
  dirty_ = false;
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    auto& p = live_[r];
    if (p->parent) continue;  // now driven by its sequence
    if (p->status != Status::Playing) graveyard_.push_back(std::move(p));
    else if (w != r) live_[w++] = std::move(p);
    else ++w;
  }
  live_.resize(w);
  // Released after the list is whole again: dropping lambdas may run
  // destructors that call back into the tweens.
  std::vector<std::shared_ptr<TweenState>> dead;
  dead.swap(graveyard_);
  for (auto& s : dead) detail::Release(*s);
  dead.clear();
  // Hands the emptied vector back so its storage is reused, unless something was added to the
  // graveyard in the meantime.
  if (graveyard_.empty()) graveyard_.swap(dead);
}

void TweenSystem::KillTarget(const Trackable* target, bool complete) {
  // Fixed before the loop, so tweens created by completion callbacks are left alone.
  const size_t n = live_.size();
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    // A copy, because a callback may add tweens and make the vector move its elements.
    auto keep = live_[i];
    if (!keep->parent && detail::KillMatching(*keep, target, complete)) dirty_ = true;
  }
}

// Children are passed over because their sequence ends them. Nothing leaves the list here; the
// dirty flag makes the next Update do that.
void TweenSystem::KillAll(bool complete) {
  const size_t n = live_.size();
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    auto keep = live_[i];
    if (keep->parent || keep->status != Status::Playing) continue;
    if (complete) detail::CompleteNow(*keep);
    else detail::KillQuietly(*keep);
    dirty_ = true;
  }
}

// Counts a sequence as one, however many children it has.
size_t TweenSystem::ActiveCount() const {
  size_t count = 0;
  for (auto& s : live_) count += (!s->parent && s->status == Status::Playing) ? 1 : 0;
  return count;
}

namespace {

// Moves only transforms of objects that are not shown, calls nobody.
bool MovesOnlyHidden(const detail::TweenState& s) {
  if (s.onUpdate || s.onComplete) return false;
  if (s.seq) {
    // A callback entry counts as calling somebody, and a single visible child is enough to need
    // frames.
    for (const auto& e : s.seq->entries)
      if (!e.child || !MovesOnlyHidden(*e.child)) return false;
    return true;
  }
  // Custom tweens have no transform and so never qualify, as what their setter changes is unknown.
  return s.transform && s.owner.Alive() && !s.transform->Object().ActiveInHierarchy();
}

}  // namespace

// Answers 0 or infinity, nothing between: a tween waiting out its delay also asks for every frame.
// With the time scale at 0, only real-time tweens count.
double TweenSystem::SecondsUntilDue() const {
  const bool gameStands = Time::TimeScale() <= 0;
  for (auto& s : live_) {
    if (s->parent || s->status != Status::Playing || (!s->realTime && gameStands)) continue;
    // A tween that swings a hidden object for ever shows nothing and ends
    // nothing: it needs no frames of its own.
    if (s->loops < 0 && MovesOnlyHidden(*s)) continue;
    return 0;
  }
  return std::numeric_limits<double>::infinity();
}

void TweenSystem::Shutdown() {
  // Set first, so a tween created while callbacks are being destroyed below is killed by Add
  // instead of listed.
  shutdown_ = true;
  std::vector<std::shared_ptr<TweenState>> all;
  // Taken out of the member first; a second call, such as the one from the destructor, then finds
  // nothing to do.
  all.swap(live_);
  // All are killed before any is released, so code run by a destroyed lambda finds no tween still
  // playing.
  for (auto& s : all)
    if (!s->parent) detail::KillQuietly(*s);
  for (auto& s : all)
    if (!s->parent) detail::Release(*s);
}

}  // namespace core
