/*
 * Places a date within a seven-day sign-in week and works out what each day may do. Find turns the
 * stored first day into an index, States and LookOf turn that index and the day flags into button
 * looks, and Sign and AnswerMakeUp change the flags. Nothing is saved here: the caller stores the
 * week after a change and clears it when Find answers Restart.
 */
#include "shell/SignWeek.h"

#include <algorithm>

#include "core/time/Calendar.h"
#include "shell/SignDate.h"

namespace shell {

SignWeek::Today SignWeek::Find(const core::LocalDateTime& now, int length) const {
  Today t;
  if (count <= 0) return t;  // the week starts on the day of the first sign-in
  auto day1 = SignDate::Parse(firstDay);
  if (!day1) {
    // Only the week is lost; coins stay as they are.
    t.kind = Today::Kind::Restart;
    t.unreadable = true;
    return t;
  }
  if (firstDay != SignDate::Text(*day1)) t.rewrittenFirstDay = SignDate::Text(*day1);
  const int days = core::Calendar::DaysBetween(*day1, now);
  if (days >= length) {
    // Opening the panel never throws days away: a week with days still to
    // make up stays until the player starts the next one.
    t.kind = AllSigned() ? Today::Kind::Restart : Today::Kind::Over;
    t.index = t.kind == Today::Kind::Over ? kDays : 0;
    return t;
  }
  t.kind = Today::Kind::Running;
  // With day 1 on 2024-12-17, the date 2024-12-19 gives index 2, the third day.
  t.index = std::min(length, days);
  return t;
}

bool SignWeek::AllSigned() const {
  return std::all_of(signedDays.begin(), signedDays.end(), [](bool s) { return s; });
}

std::vector<int> SignWeek::States(int today) const {
  std::vector<int> states(kDays, kOpen);
  // With today at 2 and only day 0 signed this gives {2, 0, 0, 1, 1, 1, 1}: day 1 can be made up,
  // day 2 is today.
  for (int i = 0; i < kDays; ++i) {
    if (signedDays[static_cast<size_t>(i)]) states[static_cast<size_t>(i)] = kSigned;
    else if (i > today) states[static_cast<size_t>(i)] = kNotReachable;
  }
  return states;
}

SignWeek::Look SignWeek::LookOf(int state, int day, int today) {
  Look l;
  if (state == kSigned) {
    l.signedMark = true;
  } else if (state == kNotReachable) {
    l.notReachable = day != today;
    l.todayMarker = day == today;
  } else if (state == kOpen && day == today) {
    l.todayMarker = true;
  }
  l.makeUp = state == kOpen && day < today;
  return l;
}

SignWeek::Signing SignWeek::Sign(int today, const core::LocalDateTime& now) {
  // A new week needs count back at 0 first, or its first sign-in at index 0 ends here.
  if (count >= 1 && today <= 0) return Signing::AlreadyToday;
  if (today >= kDays || today < 0) return Signing::NotPossible;
  bool& day = signedDays[static_cast<size_t>(today)];
  if (day) return Signing::WasSigned;
  day = true;
  ++count;
  if (today == 0) firstDay = SignDate::Text(now);
  return Signing::Signed;
}

bool SignWeek::Missed(const std::vector<int>& states, int day, int today) {
  return day >= 0 && day < today && static_cast<size_t>(day) < states.size() &&
         states[static_cast<size_t>(day)] == kOpen;
}

SignWeek::MakeUp SignWeek::AnswerMakeUp(int day, const std::string& week) {
  // Compared as text, so `week` must be written in the same form as firstDay.
  if (firstDay != week) return MakeUp::OtherWeek;
  bool& d = signedDays[static_cast<size_t>(day)];
  if (d) return MakeUp::AlreadySigned;
  d = true;
  return MakeUp::Marked;
}

}  // namespace shell
