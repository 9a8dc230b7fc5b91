#include "core/time/Time.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/Engine.h"

namespace core {
namespace {

struct TimeState {
  double gameTime = 0, realTime = 0;
  float delta = 0, unscaledDelta = 0, scale = 1;
  uint64_t frames = 0;
  double shift = 0;
  std::shared_ptr<LocalClock> clock = std::make_shared<SystemClock>();
};

// The engine's clock.
TimeState& TimeS() { return Engine::Get().Owned<TimeState>(); }

}  // namespace

float Time::DeltaTime() { return TimeS().delta; }
double Time::GameTime() { return TimeS().gameTime; }
float Time::UnscaledDeltaTime() { return TimeS().unscaledDelta; }
double Time::RealTime() { return TimeS().realTime; }
float Time::TimeScale() { return TimeS().scale; }
void Time::SetTimeScale(float scale) { TimeS().scale = std::max(0.0f, scale); }
uint64_t Time::FrameCount() { return TimeS().frames; }

std::chrono::system_clock::time_point Time::Now() {
  auto& s = TimeS();
  return s.clock->Now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(s.shift));
}

LocalDateTime Time::ToLocal(std::chrono::system_clock::time_point t) {
  // Floor, like every other split of a time into seconds: to_time_t rounds
  // toward zero, which puts a moment before 1970 one second late.
  std::time_t tt = static_cast<std::time_t>(
      std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count());
  std::tm tm{};
  localtime_r(&tt, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

LocalDateTime Time::LocalNow() { return ToLocal(Now()); }
// Far enough for any date the game works with, near enough that the clock's
// nanosecond count (about 292 years either side of 1970) cannot overflow;
// a script may ask for any number.
constexpr double kMaxClockShift = 200.0 * 365.25 * 24 * 3600;

void Time::ShiftClock(double seconds) {
  double shifted = TimeS().shift + seconds;
  if (std::isnan(shifted)) return;
  TimeS().shift = std::clamp(shifted, -kMaxClockShift, kMaxClockShift);
}
double Time::ClockShift() { return TimeS().shift; }
void Time::SetClock(std::shared_ptr<LocalClock> clock) {
  TimeS().clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

void Time::Advance(double realSeconds) {
  auto& s = TimeS();
  realSeconds = std::max(0.0, realSeconds);
  s.unscaledDelta = static_cast<float>(realSeconds);
  s.delta = static_cast<float>(realSeconds * s.scale);
  s.realTime += realSeconds;
  s.gameTime += realSeconds * s.scale;
  ++s.frames;
}

void Time::Reset() { TimeS() = TimeState{}; }

}  // namespace core
