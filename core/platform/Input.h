#pragma once
// Pointers (mouse and fingers) and the back key. The SDL layer and scripts
// inject raw events; the game reads a per-frame view of them, and the event
// system replays every event of the frame, in order, as widget events.
//
// A frame's view is taken the first time anything asks during that frame
// (after the platform polled), so events injected later in a frame belong to
// the next one.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/math/Math.h"

namespace core {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as the game sees it this frame. The mouse with its button held
// counts as a finger (id 0), so desktop play works like a phone.
struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the last frame
  float deltaTime = 0;    // real seconds since this touch's previous sample (0 when it began)
  PointerPhase phase = PointerPhase::Began;
};

// A raw event as injected.
struct PointerEvent {
  int pointerId = 0;
  PointerPhase phase = PointerPhase::Moved;
  Vector2 position;
};

class Input {
 public:
  // Pointer 0 is the mouse: Began/Ended are its button, Moved without a
  // press is hovering. Other ids are fingers; they exist from Began to Ended.
  static void InjectPointer(int pointerId, PointerPhase phase, Vector2 screen);
  // Escape on desktop, the back button on Android.
  static void InjectBackKey();

  // Fingers down this frame (plus ones that ended this frame, phase Ended).
  static int TouchCount();
  // The i-th touch in the order they began; a default Touch when out of range.
  static Touch GetTouch(int i);
  // The back key was pressed since the previous frame.
  static bool BackKeyDown();
  // Mouse button state (only button 0 exists: pointer 0).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();

  // A layer drawn above the game (the host's own screens, open dialogs) may
  // take the back key before the game sees it, as a phone's top window
  // would: when a taker returns true the key is not down for the game this
  // frame. Takers are asked highest layer first, once per press, while the
  // frame's view is built; they must not read Input. An empty taker leaves
  // its layer.
  static void SetBackKeyTaker(int layer, std::function<bool()> taker);
  // The topmost layer (the host's screens).
  static void SetBackKeyTaker(std::function<bool()> taker) { SetBackKeyTaker(kTopLayer, std::move(taker)); }
  static constexpr int kTopLayer = 100;

  // Sees each frame's raw events and back key (before any taker) as the
  // frame's view is built, so a recorder stamps them with the frame that
  // acts on them. Empty removes it; it stays over Reset like the taker.
  using FrameObserver = std::function<void(const std::vector<PointerEvent>& events, bool backKey)>;
  static void SetFrameObserver(FrameObserver observer);

  // The raw events of this frame, in injection order (the event system's feed).
  static const std::vector<PointerEvent>& FrameEvents();

  // Held, the game sees no new touches and no back key: what is injected is
  // dropped, and fingers already down end as Canceled (a scene switch is
  // under way and the screen shown is going).
  static void Hold(bool held);
  // Forgets every pointer and key (a new run, or a test's fresh start); the
  // back-key taker stays.
  static void Reset();
};

}  // namespace core
