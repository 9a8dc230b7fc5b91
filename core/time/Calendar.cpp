/*
 * Turns a calendar date into a count of days since 1970-01-01 and back, so that date arithmetic
 * becomes integer arithmetic. AddDays goes through DayNumber and returns through Date, while
 * DaysBetween subtracts two day numbers.
 */
#include "core/time/Calendar.h"

#include <chrono>

namespace core {
namespace {

std::chrono::year_month_day Ymd(int year, int month, int day) {
  return {std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
          std::chrono::day{static_cast<unsigned>(day)}};
}

}  // namespace

long long Calendar::DayNumber(int year, int month, int day) {
  // Day 0 is 1970-01-01, so 1970-01-02 gives 1 and 1969-12-31 gives -1.
  return std::chrono::sys_days{Ymd(year, month, day)}.time_since_epoch().count();
}

LocalDateTime Calendar::Date(long long dayNumber) {
  const std::chrono::sys_days days{std::chrono::days{dayNumber}};
  const std::chrono::year_month_day ymd{days};
  LocalDateTime d;
  d.year = static_cast<int>(ymd.year());
  d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  // c_encoding counts from Sunday = 0, as dayOfWeek does; day 0 gives 4, a Thursday.
  d.dayOfWeek = static_cast<int>(std::chrono::weekday{days}.c_encoding());
  return d;
}

bool Calendar::IsDate(int year, int month, int day) {
  // Out-of-range parts would wrap inside std::chrono's small counters.
  if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  // ok() applies month lengths and leap years, so April 31 fails here although it passed the range
  // test.
  return Ymd(year, month, day).ok();
}

int Calendar::DaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
  return static_cast<int>(DayNumber(to) - DayNumber(from));
}

LocalDateTime Calendar::AddDays(const LocalDateTime& d, int days) { return Date(DayNumber(d) + days); }

bool Calendar::SameDay(const LocalDateTime& a, const LocalDateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace core
