/*
 * Keeps the coin balance, the stamina and the refill reference time in memory and in the
 * preference store. Getters load a value while it holds its unread mark; setters clamp the
 * balances, hold them and save. For the timed refill, the result of SecondsSinceReference is meant
 * for RefillByTime, which credits stamina and moves the reference to now. That reference is kept
 * as text written by TimeText and read by ParseTime, so both must agree on every character.
 */
#include "shell/BrawnManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Engine.h"
#include "core/store/Preferences.h"
#include "core/time/Calendar.h"
#include "core/time/Time.h"
#include "core/util/Log.h"

namespace shell {
namespace {

using Millis = std::chrono::milliseconds;

// Exactly `n` decimal digits at `s[at]`.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  // out is written only on success. The widest field read here has 4 digits, so v cannot overflow.
  if (at + n > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

BrawnManager& BrawnManager::Instance() { return core::Engine::Get().Owned<BrawnManager>(); }

void BrawnManager::Forget() {
  // Also lifts the once-a-second limit, so the next reference reset is saved at once.
  lastResetSave_ = -1;
  coins = 0;
  brawns = -1;
  getBrawnsTime.clear();
}

// Takes a long long so callers can add two ints first and clamp afterwards; kCeiling fits an int.
int BrawnManager::Bounded(long long value) { return static_cast<int>(std::clamp(value, 0LL, kCeiling)); }

int BrawnManager::Coins() {
  // A real balance of 0 looks unread, so it is fetched from the store again on each call.
  if (coins == 0) coins = Bounded(core::Preferences::GetInt(CoinsPPName, 0));
  return coins;
}

void BrawnManager::Coins(int value) {
  coins = Bounded(value);
  core::Preferences::SetInt(CoinsPPName, coins);
  core::Preferences::Save();
}

// Summed wide, so one more reward on a huge balance stays at the ceiling.
void BrawnManager::AddCoins(int coinsNum) { Coins(Bounded(static_cast<long long>(Coins()) + coinsNum)); }
// Spending more than is held ends at 0: 50 coins less 80 is -30, which Bounded lifts to 0.
void BrawnManager::DelCoins(int coinsNum) { Coins(Bounded(static_cast<long long>(Coins()) - coinsNum)); }

int BrawnManager::Brawns() {
  if (brawns == -1) brawns = Bounded(core::Preferences::GetInt(kBrawnsKey, 0));
  return brawns;
}

void BrawnManager::Brawns(int value) {
  brawns = Bounded(value);
  core::Preferences::SetInt(kBrawnsKey, brawns);
  core::Preferences::Save();
}

void BrawnManager::AddBrawns(int brawnNum) { Brawns(Bounded(static_cast<long long>(Brawns()) + brawnNum)); }

void BrawnManager::AddBrawnByTime(int brawnNum) {
  long long now = Brawns();
  if (now >= BrawnsMax) return;  // rewards above the ceiling are kept
  // At 8 of 10, a credit of 5 stops at 10.
  Brawns(static_cast<int>(std::min<long long>(now + brawnNum, BrawnsMax)));
}

std::string BrawnManager::GetBrawnsTime() {
  if (getBrawnsTime.empty()) getBrawnsTime = core::Preferences::GetString(kBrawnsTimeKey, "");
  return getBrawnsTime;
}

void BrawnManager::GetBrawnsTime(std::string value) {
  getBrawnsTime = std::move(value);
  core::Preferences::SetString(kBrawnsTimeKey, getBrawnsTime);
  core::Preferences::Save();
}

double BrawnManager::SecondsSinceReference() {
  TimePoint now = core::Time::Now();
  std::string text = GetBrawnsTime();
  std::optional<TimePoint> ref = ParseTime(text);
  // An empty store lands here too: the default empty text does not parse, so the refill clock
  // starts now.
  if (!ref) {
    core::Log::Warning("stamina: refill time \"" + text + "\" cannot be read; counting from now");
    ResetReference(now);
    return 0;
  }
  double seconds = std::chrono::duration<double>(now - *ref).count();
  if (seconds < 0) {
    core::Log::Warning("stamina: refill time lies in the future (clock set back); counting from now");
    ResetReference(now);
    return 0;
  }
  return seconds;
}

void BrawnManager::ResetReference(TimePoint now) {
  // Runs every frame while the clock keeps going back: the file is written
  // at most once a second (the held and stored values are always current).
  const double real = core::Time::RealTime();
  if (lastResetSave_ >= 0 && real - lastResetSave_ < 1.0) {
    getBrawnsTime = TimeText(now);
    core::Preferences::SetString(kBrawnsTimeKey, getBrawnsTime);
    return;
  }
  // Only saved resets move this mark, so the second is counted from the last save, not from the
  // last reset.
  lastResetSave_ = real;
  GetBrawnsTime(TimeText(now));
}

bool BrawnManager::RefillByTime(double seconds) {
  // Exactly BrawnsTime seconds is not enough yet: with 300, nothing happens at 300.0 and one point
  // is due at 301. The negated test also turns away NaN, and the second one keeps the division
  // below from a zero divisor.
  if (!(seconds > BrawnsTime) || BrawnsTime <= 0) return false;
  // Whole intervals; a clock that jumped years ahead still fits an int.
  double intervals = std::floor(std::trunc(seconds) / BrawnsTime);
  // 750 s at 300 s a point is 2.5 intervals, so n is 2 and the remaining 150 s are lost.
  int n = static_cast<int>(std::min(intervals, 1.0e6));
  AddBrawnByTime(n);
  GetBrawnsTime(TimeText(core::Time::Now()));  // the rest of the interval is dropped
  return true;
}

std::string BrawnManager::TimeText(TimePoint t) {
  // floor, not a cast: a cast rounds toward zero and would give negative milliseconds for times
  // before 1970.
  auto secs = std::chrono::floor<std::chrono::seconds>(t);
  int ms = static_cast<int>(std::chrono::duration_cast<Millis>(t - secs).count());
  core::LocalDateTime l = core::Time::ToLocal(t);
  // Local clock time counted as if it were UTC, so its distance from the true epoch seconds is the
  // offset: 08:30 local at 06:30 UTC gives 7200, written +02:00.
  long long localSecs = core::Calendar::DayNumber(l) * 86400LL + l.hour * 3600LL + l.minute * 60LL + l.second;
  long long offset = localSecs - secs.time_since_epoch().count();  // seconds east of UTC
  char sign = offset < 0 ? '-' : '+';
  // The sign is printed apart, so hours and minutes are split from a positive number: -5400
  // becomes -01:30.
  long long off = offset < 0 ? -offset : offset;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02lld:%02lld", l.year, l.month, l.day, l.hour,
                l.minute, l.second, ms, sign, off / 3600, (off / 60) % 60);
  return buf;
}

std::optional<BrawnManager::TimePoint> BrawnManager::ParseTime(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS.mmm+HH:MM, nothing more and nothing less.
  if (s.size() != 29) return std::nullopt;
  int y, mo, d, h, mi, se, ms, oh, om;
  // The length check makes each fixed index valid. The chain stops at the first mismatch, and the
  // numbers are used only after all of them have been filled.
  if (!Digits(s, 0, 4, y) || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' || !Digits(s, 8, 2, d) ||
      s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) || s[16] != ':' ||
      !Digits(s, 17, 2, se) || s[19] != '.' || !Digits(s, 20, 3, ms) || (s[23] != '+' && s[23] != '-') ||
      !Digits(s, 24, 2, oh) || s[26] != ':' || !Digits(s, 27, 2, om))
    return std::nullopt;
  if (!core::Calendar::IsDate(y, mo, d) || h > 23 || mi > 59 || se > 59 || oh > 18 || om > 59) return std::nullopt;
  // The sign covers hours and minutes together. Local time less the offset is UTC: 08:30 at +02:00
  // becomes 06:30.
  long long offset = (oh * 3600LL + om * 60LL) * (s[23] == '-' ? -1 : 1);
  long long local = core::Calendar::DayNumber(y, mo, d) * 86400LL + h * 3600LL + mi * 60LL + se;
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(local - offset) + Millis(ms)));
}

}  // namespace shell
