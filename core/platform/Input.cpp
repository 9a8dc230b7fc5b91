/*
 * Collects pointer and back key events as they are injected and turns them into one steady view
 * per frame. Injecting only queues; the first read in a frame goes through Synced, which calls
 * Roll to take the queue and work out touches, mouse state and the back key. Later reads in that
 * frame see the same result, and events arriving after the first read wait for the next frame. The
 * state belongs to the Engine and is shared by all the functions here.
 */
#include "core/platform/Input.h"

#include <algorithm>
#include <functional>
#include <map>

#include "core/Engine.h"
#include "core/time/Time.h"
#include "core/util/Log.h"

namespace core {
namespace {

// Beyond this many unread events (nobody reads input) the oldest go.
constexpr size_t kMaxPending = 4096;

struct TouchState {
  Touch touch;
  double lastSample = 0;
  uint64_t order = 0;      // when it began, for GetTouch's order
  bool endNextFrame = false;  // began and ended in one frame: shown Began, then Ended
};

struct InputState {
  std::vector<PointerEvent> pending;
  bool pendingBack = false;
  bool held = false;
  bool warnedOverflow = false;
  std::map<int, std::function<bool()>, std::greater<>> backTakers;  // highest layer first
  Input::FrameObserver observer;

  uint64_t frame = 0;
  // False until the first read, so that read rolls whatever the frame number is.
  bool synced = false;
  std::vector<PointerEvent> frameEvents;
  bool backDown = false;

  std::map<int, TouchState> touches;
  std::vector<Touch> ordered;  // this frame's touches, oldest first
  uint64_t nextOrder = 0;

  bool mouseDown = false, mouseWasDown = false;
  bool mousePressedThisFrame = false, mouseReleasedThisFrame = false;
  Vector2 mousePosition;
};

InputState& InputS() { return Engine::Get().Owned<InputState>(); }

bool IsEnd(PointerPhase p) { return p == PointerPhase::Ended || p == PointerPhase::Canceled; }

// Builds this frame's view from what was injected since the previous one.
void Roll(InputState& s) {
  double now = Time::RealTime();
  s.frameEvents = std::move(s.pending);
  s.pending.clear();
  s.backDown = s.pendingBack;
  s.pendingBack = false;
  // While held, queued input is thrown away and each live touch gets a made-up Canceled event. The
  // loops below then end the touch and release the mouse as for real input, and the next roll
  // erases it, so the cancel comes once.
  if (s.held) {
    s.frameEvents.clear();
    s.backDown = false;
    for (auto& [id, t] : s.touches)
      if (!IsEnd(t.touch.phase)) s.frameEvents.push_back({id, PointerPhase::Canceled, t.touch.position});
  }
  if (s.observer && (s.backDown || !s.frameEvents.empty())) {
    auto observer = s.observer;  // it may replace itself
    observer(s.frameEvents, s.backDown);
  }
  // The observer above has already seen the key. Takers are asked from the highest layer down, and
  // the first to return true hides the press from BackKeyDown.
  if (s.backDown && !s.backTakers.empty()) {
    std::vector<std::function<bool()>> takers;  // a taker may replace itself
    for (auto& [layer, fn] : s.backTakers) takers.push_back(fn);
    for (auto& taker : takers)
      if (taker()) {
        s.backDown = false;
        break;
      }
  }

  // Touches that ended last frame are gone; the rest are stationary until told otherwise.
  for (auto it = s.touches.begin(); it != s.touches.end();) {
    TouchState& t = it->second;
    if (IsEnd(t.touch.phase)) {
      it = s.touches.erase(it);
      continue;
    }
    // Time since the previous roll, or since the touch began, not between two events.
    t.touch.deltaTime = static_cast<float>(now - t.lastSample);
    t.lastSample = now;
    t.touch.deltaPosition = {0, 0};
    // A tap that begins and ends within frame 7 shows Began in 7 and Ended in 8, and is erased in
    // 9.
    if (t.endNextFrame) {
      t.endNextFrame = false;
      t.touch.phase = PointerPhase::Ended;
    } else {
      t.touch.phase = PointerPhase::Stationary;
    }
    ++it;
  }

  s.mouseWasDown = s.mouseDown;
  for (const PointerEvent& e : s.frameEvents) {
    if (e.pointerId == 0) {
      s.mousePosition = e.position;
      if (e.phase == PointerPhase::Began) s.mouseDown = true;
      if (IsEnd(e.phase)) s.mouseDown = false;
    }
    auto it = s.touches.find(e.pointerId);
    if (e.phase == PointerPhase::Began) {
      TouchState t;
      t.touch.fingerId = e.pointerId;
      t.touch.position = e.position;
      t.touch.phase = PointerPhase::Began;
      t.lastSample = now;
      t.order = s.nextOrder++;
      // A second Began for an id still down replaces the old touch and gets a new place in the
      // order.
      s.touches[e.pointerId] = t;
      continue;
    }
    if (it == s.touches.end()) continue;  // hovering mouse, or a stray event
    TouchState& t = it->second;
    // Several moves in one frame add up: x going 10, 14, 20 gives 4 + 6 = 10.
    t.touch.deltaPosition += e.position - t.touch.position;
    t.touch.position = e.position;
    if (IsEnd(e.phase)) {
      if (t.touch.phase == PointerPhase::Began) t.endNextFrame = true;
      else t.touch.phase = e.phase;
    } else if (e.phase == PointerPhase::Moved && t.touch.phase != PointerPhase::Began &&
               !IsEnd(t.touch.phase)) {
      t.touch.phase = PointerPhase::Moved;
    }
  }
  // These compare only the ends of two frames. A release and a new press inside one frame leave
  // both false, which the loop below corrects.
  s.mousePressedThisFrame = s.mouseDown && !s.mouseWasDown;
  s.mouseReleasedThisFrame = !s.mouseDown && s.mouseWasDown;
  // A click inside one frame still shows as a press and a release.
  for (const PointerEvent& e : s.frameEvents) {
    if (e.pointerId != 0) continue;
    if (e.phase == PointerPhase::Began) s.mousePressedThisFrame = true;
    if (IsEnd(e.phase)) s.mouseReleasedThisFrame = true;
  }

  s.ordered.clear();
  std::vector<const TouchState*> list;
  for (auto& [id, t] : s.touches) list.push_back(&t);
  // The map runs by pointer id, so sorting by start order keeps the oldest touch at index 0
  // whatever its id.
  std::sort(list.begin(), list.end(), [](const TouchState* a, const TouchState* b) { return a->order < b->order; });
  for (const TouchState* t : list) s.ordered.push_back(t->touch);
}

InputState& Synced() {
  InputState& s = InputS();
  uint64_t frame = Time::FrameCount();
  if (!s.synced || frame != s.frame) {
    // The clock went back: a new engine, a new run.
    if (s.synced && frame < s.frame) {
      // Touches are dropped without an Ended, and clearing mouseDown before Roll keeps a stale
      // release from being reported. The queue is kept for the new run.
      s.touches.clear();
      s.mouseDown = false;
    }
    s.synced = true;
    // Recorded before Roll, so an observer or taker that reads input from inside it does not start
    // a second roll.
    s.frame = frame;
    Roll(s);
  }
  return s;
}

}  // namespace

void Input::InjectPointer(int pointerId, PointerPhase phase, Vector2 screen) {
  InputState& s = InputS();
  if (s.pending.size() >= kMaxPending) {
    if (!s.warnedOverflow) Log::Warning("Input: nobody reads pointer events; dropping the oldest");
    s.warnedOverflow = true;
    // Half goes at once, 2048 of 4096, so a full queue is not shifted again on each new event.
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<long>(kMaxPending / 2));
  }
  s.pending.push_back({pointerId, phase, screen});
}

void Input::InjectBackKey() { InputS().pendingBack = true; }

void Input::Hold(bool held) { InputS().held = held; }

int Input::TouchCount() { return static_cast<int>(Synced().ordered.size()); }

Touch Input::GetTouch(int i) {
  InputState& s = Synced();
  if (i < 0 || static_cast<size_t>(i) >= s.ordered.size()) return {};
  return s.ordered[static_cast<size_t>(i)];
}

bool Input::BackKeyDown() { return Synced().backDown; }

// Buttons other than 0 are false without even rolling the frame.
bool Input::GetMouseButton(int button) { return button == 0 && Synced().mouseDown; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Synced().mousePressedThisFrame; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Synced().mouseReleasedThisFrame; }
Vector2 Input::MousePosition() { return Synced().mousePosition; }

void Input::SetBackKeyTaker(int layer, std::function<bool()> taker) {
  // One taker per layer: a new one replaces the old, and an empty function removes it.
  if (taker) InputS().backTakers[layer] = std::move(taker);
  else InputS().backTakers.erase(layer);
}
void Input::SetFrameObserver(FrameObserver observer) { InputS().observer = std::move(observer); }

const std::vector<PointerEvent>& Input::FrameEvents() { return Synced().frameEvents; }

void Input::Reset() {
  // The takers and the observer are standing choices, not input: they stay.
  auto takers = std::move(InputS().backTakers);
  auto observer = std::move(InputS().observer);
  // This also lifts a hold and clears synced, so the next read rolls again even within the same
  // frame.
  InputS() = InputState{};
  InputS().backTakers = std::move(takers);
  InputS().observer = std::move(observer);
}

}  // namespace core
