/*
 * Polls coroutines and delayed calls against the clocks in Time. Awaiting one of the wait types
 * records its kind and target in the promise; RoutineRunner::Tick asks Ready and resumes the
 * routine, which runs on to its next wait. CallRunner does the same for plain functions with a due
 * time. Stopping or cancelling only marks an entry, and Tick erases marked entries after its loop,
 * so code run by a tick can stop or start others without upsetting the iteration.
 */
#include "core/time/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "core/time/Time.h"
#include "core/util/Log.h"

namespace core {

void Routine::promise_type::unhandled_exception() {
  // A throwing routine ends alone; the frame goes on.
  try {
    // Rethrows the exception being handled, the only way to sort it by type here.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

bool Routine::Ready() const {
  if (Done()) return false;
  const auto& p = handle_.promise();
  switch (p.wait) {
    case promise_type::Wait::None: return true;
    // The slack absorbs rounding in the summed frame times; without it a wait could last one frame
    // too long.
    case promise_type::Wait::GameSeconds: return Time::GameTime() >= p.until - 1e-9;
    case promise_type::Wait::RealSeconds: return Time::RealTime() >= p.until - 1e-9;
    // Strictly greater: a wait begun in frame 10 is over once the count is 11.
    case promise_type::Wait::NextFrame: return Time::FrameCount() > p.frame;
    // An empty condition counts as met, since calling an empty std::function would throw.
    case promise_type::Wait::Until: return !p.condition || p.condition();
  }
  return true;
}

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();

// Real seconds until game or real time reaches `until`.
double RealSecondsUntil(double until, bool gameTime) {
  double left = until - (gameTime ? Time::GameTime() : Time::RealTime());
  if (left <= 0) return 0;
  if (!gameTime) return left;
  float scale = Time::TimeScale();
  // With 3 game seconds left, a scale of 0.5 gives 6 real seconds; a scale of 0 never gets there.
  return scale > 0 ? left / scale : kNever;
}
}  // namespace

double Routine::SecondsUntilReady() const {
  if (Done()) return kNever;
  const auto& p = handle_.promise();
  switch (p.wait) {
    case promise_type::Wait::GameSeconds: return RealSecondsUntil(p.until, true);
    case promise_type::Wait::RealSeconds: return RealSecondsUntil(p.until, false);
    default: return 0;
  }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::GameSeconds;
  p.until = Time::GameTime() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::RealSeconds;
  p.until = Time::RealTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::NextFrame;
  p.frame = Time::FrameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Until;
  p.condition = condition;
}

// ---- RoutineRunner ------------------------------------------------------

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  // The raw owner pointer is only compared, in StopAll; the Ref tells Tick whether the component
  // still exists.
  auto e = std::make_unique<Entry>(Entry{next_++, owner, Ref<Component>(owner), std::move(routine)});
  // Stays valid if the routine starts others during Step: the vector may reallocate, but it holds
  // pointers and the Entry itself does not move.
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  Step(ref);  // runs at once up to its first wait
  return {ref.id};
}

void RoutineRunner::Step(Entry& e) {
  e.running = true;
  e.routine.Resume();
  e.running = false;
}

void RoutineRunner::Stop(RoutineHandle h) {
  // A routine that stops itself still runs on to its next wait and is not resumed after that.
  for (auto& e : entries_)
    if (e->id == h.id) e->stopped = true;
}

void RoutineRunner::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->stopped = true;
}

void RoutineRunner::Tick() {
  // Routines started during this pass lie beyond count; Start already ran them to their first
  // wait, so they are first checked on the next tick.
  size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.routine.Done()) continue;
    if (!e.alive) { e.stopped = true; continue; }
    if (e.routine.Ready()) Step(e);
  }
  // A running coroutine cannot be destroyed from inside itself: drop finished
  // and stopped ones only here, outside every resume.
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    return !e->running && (e->stopped || e->routine.Done());
  });
}

size_t RoutineRunner::Count() const {
  // Finished or stopped entries can stay listed until the next Tick, so the vector's size would
  // count too many.
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) {
    return !e->stopped && !e->routine.Done();
  }));
}

void RoutineRunner::Clear() { entries_.clear(); }

double RoutineRunner::SecondsUntilDue() const {
  // One routine waiting on a frame or a condition brings the result down to 0; finished ones
  // report infinity and do not affect it.
  double due = kNever;
  for (const auto& e : entries_)
    if (!e->stopped && e->alive) due = std::min(due, e->routine.SecondsUntilReady());
  return due;
}

// ---- CallRunner ---------------------------------------------------------

namespace {
double Now(TimeKind kind) { return kind == TimeKind::Real ? Time::RealTime() : Time::GameTime(); }
}  // namespace

CallHandle CallRunner::Add(Component* owner, double delay, double interval, std::function<void()> fn,
                           TimeKind kind) {
  // Nothing is called here: even a delay of 0 waits for a Tick. The due time is on the clock
  // chosen by kind.
  auto e = std::make_unique<Entry>(
      Entry{next_++, owner, Ref<Component>(owner), Now(kind) + delay, interval, kind, std::move(fn)});
  CallHandle h{e->id};
  entries_.push_back(std::move(e));
  return h;
}

void CallRunner::Cancel(CallHandle h) {
  for (auto& e : entries_)
    if (e->id == h.id) e->cancelled = true;
}

void CallRunner::CancelAll(const Component* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->cancelled = true;
}

void CallRunner::Tick() {
  size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry* e = entries_[i].get();
    if (e->cancelled) continue;
    if (!e->alive) { e->cancelled = true; continue; }
    if (Now(e->kind) < e->due - 1e-9) continue;
    if (e->interval > 0) {
      // Steps from the old due time, not from now, so late ticks cause no drift. A call due at 5
      // with interval 1, ticked at 7.5, runs once and becomes due at 6; later ticks catch up one
      // call at a time.
      e->due += e->interval;
    } else {
      e->cancelled = true;
    }
    // The copy keeps the function alive even if the call clears the list; the loop's second bound
    // then ends the pass.
    auto fn = e->fn;  // the call may cancel or add calls
    fn();
  }
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->cancelled; });
}

size_t CallRunner::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->cancelled; }));
}

void CallRunner::Clear() { entries_.clear(); }

double CallRunner::SecondsUntilDue() const {
  double due = kNever;
  // An overdue call gives 0, and a game-time call gives infinity while the time scale is 0.
  for (const auto& e : entries_)
    if (!e->cancelled && e->alive) due = std::min(due, RealSecondsUntil(e->due, e->kind != TimeKind::Real));
  return due;
}

}  // namespace core
