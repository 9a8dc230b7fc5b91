// The sign-in week's rules on plain values: no engine, store or panel.
#include <gtest/gtest.h>

#include "shell/SignWeek.h"

namespace {

using shell::SignWeek;
using Kind = SignWeek::Today::Kind;
// One-letter names keep each expected row of seven states on one line, with position i standing
// for day i + 1.
constexpr int O = SignWeek::kOpen, N = SignWeek::kNotReachable, S = SignWeek::kSigned;

// Each date gets the same time of day, 15:30, so the cases differ by whole calendar days only.
core::LocalDateTime Day(int y, int m, int d) { return {y, m, d, 15, 30, 0}; }

// Fills the stored fields directly instead of through Sign, so a case can hold data that signing
// in would not produce, such as the first day "2024-02-30".
SignWeek Week(int count, const char* firstDay, std::array<bool, 7> signedDays) {
  SignWeek w;
  w.count = count;
  w.firstDay = firstDay;
  w.signedDays = signedDays;
  return w;
}

TEST(SignWeek, TodaysPlaceInTheStoredWeek) {
  // Entries left out of the braces are false: `some` has days 1 and 3 signed, which agrees with
  // the count of 2 it is used with.
  const std::array<bool, 7> some{true, false, true}, all{true, true, true, true, true, true, true};
  struct Case {
    const char* name;
    SignWeek week;
    core::LocalDateTime now;
    int length;
    Kind kind;
    // Zero-based days since day 1: 17 to 20 December gives 3, and a clock two days before day 1
    // gives -2. Over reports 7 even when the week's length is 3, and Restart reports 0.
    int index;
    // The first day in year-month-day form when the stored text was readable but written
    // differently; empty when there is nothing to rewrite.
    const char* rewritten;
    bool unreadable = false;
  };
  const Case cases[] = {
      {"nobody signed in yet", Week(0, "", {}), Day(2024, 12, 17), 7, Kind::NotStarted, 0, ""},
      {"day 1 is today", Week(1, "2024-12-17", {true}), Day(2024, 12, 17), 7, Kind::Running, 0, ""},
      {"the fourth day", Week(2, "2024-12-17", some), Day(2024, 12, 20), 7, Kind::Running, 3, ""},
      {"across the new year", Week(2, "2024-12-30", some), Day(2025, 1, 2), 7, Kind::Running, 3, ""},
      {"an older culture's form", Week(2, "12/17/2024", some), Day(2024, 12, 19), 7, Kind::Running, 2,
       "2024-12-17"},
      {"the last day", Week(2, "2024-12-17", some), Day(2024, 12, 23), 7, Kind::Running, 6, ""},
      {"over with days to make up", Week(2, "2024-12-17", some), Day(2024, 12, 24), 7, Kind::Over, 7, ""},
      {"long over", Week(2, "2024-12-17", some), Day(2025, 6, 1), 7, Kind::Over, 7, ""},
      {"over and all signed", Week(7, "2024-12-17", all), Day(2024, 12, 24), 7, Kind::Restart, 0, ""},
      {"a shorter week is over sooner", Week(2, "2024-12-17", some), Day(2024, 12, 20), 3, Kind::Over, 7, ""},
      {"the clock went back", Week(2, "2024-12-17", some), Day(2024, 12, 15), 7, Kind::Running, -2, ""},
      {"day 1 is no date", Week(2, "2024-02-30", some), Day(2024, 12, 17), 7, Kind::Restart, 0, "", true},
      {"day 1 is missing", Week(2, "", some), Day(2024, 12, 17), 7, Kind::Restart, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignWeek::Today t = c.week.Find(c.now, c.length);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.index, c.index);
    EXPECT_EQ(t.rewrittenFirstDay, c.rewritten);
    EXPECT_EQ(t.unreadable, c.unreadable);
  }
}

TEST(SignWeek, WhatEachDayShows) {
  // Day 1 signed, days 2 and 3 missed, today the fourth day.
  SignWeek w = Week(1, "2024-12-17", {true});
  // Unsigned days up to and including today are open; those after today are not reachable yet.
  EXPECT_EQ(w.States(3), (std::vector<int>{S, O, O, O, N, N, N}));
  EXPECT_EQ(w.States(7), (std::vector<int>{S, O, O, O, O, O, O}));  // over: every unsigned day is missed
  // Before day 1 no unsigned day has been reached, yet the signed day keeps its mark.
  EXPECT_EQ(w.States(-1), (std::vector<int>{S, N, N, N, N, N, N}));
  using Look = SignWeek::Look;
  const std::vector<int> states = w.States(3);
  EXPECT_EQ(SignWeek::LookOf(states[0], 0, 3), (Look{.signedMark = true}));
  // The same open state gives two looks: a day before today can be made up, while today itself,
  // index 3, gets the marker.
  EXPECT_EQ(SignWeek::LookOf(states[1], 1, 3), (Look{.makeUp = true}));
  EXPECT_EQ(SignWeek::LookOf(states[3], 3, 3), (Look{.todayMarker = true}));
  EXPECT_EQ(SignWeek::LookOf(states[4], 4, 3), (Look{.notReachable = true}));
  for (int day : {1, 2}) EXPECT_TRUE(SignWeek::Missed(states, day, 3)) << day;
  // Signed, current and later days are not missed, and neither are -1 and 7, which lie outside the
  // seven states.
  for (int day : {-1, 0, 3, 4, 7}) EXPECT_FALSE(SignWeek::Missed(states, day, 3)) << day;
}

TEST(SignWeek, SigningInMarksTodayOnce) {
  using Signing = SignWeek::Signing;
  SignWeek w;
  EXPECT_EQ(w.Sign(0, Day(2024, 12, 17)), Signing::Signed);  // the first sign-in makes day 1
  EXPECT_EQ(w.count, 1);
  EXPECT_EQ(w.firstDay, "2024-12-17");
  EXPECT_EQ(w.Sign(0, Day(2024, 12, 17)), Signing::AlreadyToday);
  EXPECT_EQ(w.Sign(2, Day(2024, 12, 19)), Signing::Signed);
  // The repeat on index 2 answers differently from the one on day 1, but neither raises the count,
  // which ends at 2.
  EXPECT_EQ(w.Sign(2, Day(2024, 12, 19)), Signing::WasSigned);
  EXPECT_EQ(w.Sign(7, Day(2024, 12, 24)), Signing::NotPossible);
  EXPECT_EQ(w.count, 2);
  EXPECT_EQ(w.firstDay, "2024-12-17");  // only day 1 sets it
  EXPECT_EQ(w.signedDays, (std::array<bool, 7>{true, false, true}));
}

TEST(SignWeek, AMakeUpIsPaidOnceAndNeverMarksAnotherWeek) {
  using MakeUp = SignWeek::MakeUp;
  SignWeek w = Week(1, "2024-12-17", {true});
  EXPECT_EQ(w.AnswerMakeUp(1, "2024-12-17"), MakeUp::Marked);
  EXPECT_TRUE(w.signedDays[1]);
  EXPECT_EQ(w.AnswerMakeUp(1, "2024-12-17"), MakeUp::AlreadySigned);
  // Index 2 is still unsigned, so the differing first day alone causes the refusal, and the day
  // must stay unmarked.
  EXPECT_EQ(w.AnswerMakeUp(2, "2024-12-10"), MakeUp::OtherWeek);
  EXPECT_FALSE(w.signedDays[2]);
  EXPECT_EQ(w.count, 1);  // make-ups are not counted
}

}  // namespace
