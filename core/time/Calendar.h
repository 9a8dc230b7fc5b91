#pragma once
// Calendar days of the proleptic Gregorian calendar, untouched by time zones
// and daylight saving: the stamina clock's stored times, the sign-in weeks
// and the advertisement day counts all count days this one way. Years from
// -32767 to 32767 (std::chrono's calendar).
#include "core/time/Time.h"

namespace core {

struct Calendar {
  // Whole days from 1970-01-01 to the date; the date must be a real one.
  static long long DayNumber(int year, int month, int day);
  static long long DayNumber(const LocalDateTime& d) { return DayNumber(d.year, d.month, d.day); }
  // The date of a day number with its weekday; the time of day is 00:00:00.
  static LocalDateTime Date(long long dayNumber);
  // Whether year, month and day name a day of the calendar (2024-02-29
  // does, 2023-02-29 does not).
  static bool IsDate(int year, int month, int day);
  // Whole calendar days from `from` to `to`, negative when `to` is earlier;
  // the times of day are not read.
  static int DaysBetween(const LocalDateTime& from, const LocalDateTime& to);
  // The date `days` after `d` (before it when negative).
  static LocalDateTime AddDays(const LocalDateTime& d, int days);
  static bool SameDay(const LocalDateTime& a, const LocalDateTime& b);
};

}  // namespace core
