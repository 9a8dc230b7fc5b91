#pragma once
// Game time (scaled; a scale of 0 freezes it), real time (unscaled), frame
// deltas and the local date and time the game sees.
#include <chrono>
#include <cstdint>
#include <memory>

namespace core {

// The wall clock the game reads for dates (stamina refill, daily sign-in).
// Tests and scripts move it through Time::ShiftClock or replace it.
class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemClock : public LocalClock {
 public:
  std::chrono::system_clock::time_point Now() const override {
    return std::chrono::system_clock::now();
  }
};

// Broken-down local date and time.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int dayOfWeek = 4;  // 0 = Sunday
};

class Time {
 public:
  // Scaled game time.
  static float DeltaTime();
  static double GameTime();
  // Real time, unaffected by the time scale.
  static float UnscaledDeltaTime();
  static double RealTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static uint64_t FrameCount();

  // Local date and time as the game sees it (clock + shift).
  static std::chrono::system_clock::time_point Now();
  static LocalDateTime LocalNow();
  static LocalDateTime ToLocal(std::chrono::system_clock::time_point t);
  static void ShiftClock(double seconds);
  static double ClockShift();
  // Installs a clock (nullptr restores the system clock).
  static void SetClock(std::shared_ptr<LocalClock> clock);

  // Called once per frame by the engine with the real seconds that passed.
  static void Advance(double realSeconds);
  static void Reset();
};

}  // namespace core
