/*
 * Checks the conversion between dates and a running day number in which 1 January 1970 is day 0. A
 * table pins known dates to absolute numbers and a sweep checks that neighbouring days agree, so a
 * constant shift and a local slip are both caught. The remaining tests cover which dates exist and
 * day arithmetic.
 */
#include <gtest/gtest.h>

#include "core/time/Calendar.h"

using core::Calendar;
using core::LocalDateTime;

namespace {

// Sets no weekday, so results are compared through SameDay, and weekdays are read only from dates
// Calendar returned.
LocalDateTime D(int y, int m, int d) { return {y, m, d}; }

TEST(Calendar, DayNumbersAndWeekdays) {
  struct Case {
    int y, m, d;
    long long number;
    int weekday;  // 0 = Sunday
  };
  const Case cases[] = {
      {1970, 1, 1, 0, 4},         {1969, 12, 31, -1, 3},      {2000, 2, 29, 11016, 2},
      {2000, 3, 1, 11017, 3},     {2024, 12, 17, 20074, 2},   {1, 1, 1, -719162, 1},
      {9999, 12, 31, 2932896, 5}, {1600, 3, 1, -135080, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    EXPECT_EQ(Calendar::DayNumber(c.y, c.m, c.d), c.number);
    LocalDateTime back = Calendar::Date(c.number);
    EXPECT_TRUE(Calendar::SameDay(back, D(c.y, c.m, c.d)));
    EXPECT_EQ(back.dayOfWeek, c.weekday);
    EXPECT_EQ(back.hour + back.minute + back.second, 0);
  }
  // Every day from year 1 to 9999 and back, one after the other.
  LocalDateTime prev = Calendar::Date(-719163);
  // prev starts on 31 December of year 0, a Sunday, so the first step is checked too: (0 + 1) % 7
  // is 1, Monday. ASSERT ends the sweep at the first bad day instead of reporting millions.
  for (long long n = -719162; n <= 2932896; ++n) {
    LocalDateTime d = Calendar::Date(n);
    ASSERT_TRUE(Calendar::IsDate(d.year, d.month, d.day)) << n;
    ASSERT_EQ(Calendar::DayNumber(d), n);
    ASSERT_EQ(d.dayOfWeek, (prev.dayOfWeek + 1) % 7) << n;
    prev = d;
  }
}

TEST(Calendar, OnlyRealDatesAreDates) {
  struct Case {
    int y, m, d;
    bool date;
  };
  // Year 0 counts as a date, while 40000 and -32768 are refused. 1900 has no 29 February, but
  // 2000, divisible by 400, does.
  const Case cases[] = {
      {2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
      {2024, 4, 31, false}, {2024, 12, 31, true}, {2024, 13, 1, false}, {2024, 0, 1, false},
      {2024, 1, 0, false},  {2024, 1, 32, false}, {2024, -1, 5, false}, {40000, 1, 1, false},
      {0, 1, 1, true},      {-32768, 1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Calendar::IsDate(c.y, c.m, c.d), c.date) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Calendar, DaysBetweenAndAddingAgreeAcrossMonthsAndYears) {
  // The result is signed, second date minus first, so swapping the arguments turns 3 into -3.
  EXPECT_EQ(Calendar::DaysBetween(D(2024, 12, 30), D(2025, 1, 2)), 3);
  EXPECT_EQ(Calendar::DaysBetween(D(2025, 1, 2), D(2024, 12, 30)), -3);
  EXPECT_EQ(Calendar::DaysBetween(D(2024, 2, 28), D(2024, 3, 1)), 2);
  EXPECT_EQ(Calendar::DaysBetween(D(2023, 2, 28), D(2023, 3, 1)), 1);
  // The time of day is not a day.
  EXPECT_EQ(Calendar::DaysBetween({2024, 3, 9, 23, 59, 59}, {2024, 3, 10, 0, 0, 1}), 1);
  EXPECT_TRUE(Calendar::SameDay(Calendar::AddDays(D(2024, 12, 30), 3), D(2025, 1, 2)));
  EXPECT_TRUE(Calendar::SameDay(Calendar::AddDays(D(2024, 3, 1), -1), D(2024, 2, 29)));
  EXPECT_EQ(Calendar::AddDays(D(2024, 12, 17), 7).dayOfWeek, 2);
}

}  // namespace
