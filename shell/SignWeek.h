#pragma once
// The rules of the sign-in panel's seven-day week as plain values, with no
// engine behind them: SignPanel reads the stored week into a SignWeek, asks
// it, and stores and shows what it answers.
//
// Day 1 is the day of the first sign-in; signing in credits today only, a
// missed earlier day can be made up (by a video), and once the seven days
// are over the week stays, with its signed days and its make-ups, until a
// new week starts (at once when all seven were signed).
#include <array>
#include <string>
#include <vector>

#include "core/time/Time.h"

namespace shell {

struct SignWeek {
  static constexpr int kDays = 7;
  // What a day is, as the panel holds it (only "signed" is ever stored).
  static constexpr int kOpen = 0, kNotReachable = 1, kSigned = 2;

  // What the store keeps of the week.
  int count = 0;         // sign-ins of today's kind (make-ups are not counted)
  std::string firstDay;  // day 1 as yyyy-MM-dd; empty before the first sign-in
  std::array<bool, kDays> signedDays{};

  // Where today falls, for a week of `length` days (1 to 7).
  struct Today {
    enum class Kind {
      NotStarted,  // no sign-in yet: the week starts on the next one
      Running,     // today is day `index` of the week
      Over,        // the days have passed with days left to make up (`index` 7)
      Restart,     // a new week starts: the old one is complete or its day 1 unreadable
    } kind = Kind::NotStarted;
    int index = 0;
    bool unreadable = false;  // Restart: day 1 was no date
    // Day 1 in the one form when it was stored in an older one ("12/17/2024").
    std::string rewrittenFirstDay;
  };
  Today Find(const core::LocalDateTime& now, int length) const;

  bool AllSigned() const;

  // The state of every day with today at `today` (0 to 7): signed, open
  // (today and missed days) or not reachable (days after today).
  std::vector<int> States(int today) const;

  // What a day's button shows.
  struct Look {
    bool notReachable = false, todayMarker = false, signedMark = false, makeUp = false;
    bool operator==(const Look&) const = default;
  };
  static Look LookOf(int state, int day, int today);

  // Signing in today (day `today`).
  enum class Signing {
    AlreadyToday,  // day 1 is today and signed: the player is told
    NotPossible,   // the week is over (or today is off the week)
    WasSigned,     // today was signed already: nothing to credit
    Signed,        // today is signed now; its coins are due
  };
  Signing Sign(int today, const core::LocalDateTime& now);

  // Day `day` (an index) was missed and may be made up.
  static bool Missed(const std::vector<int>& states, int day, int today);
  // The answer to a make-up of day `day` (0 to 6) asked for in the week
  // whose day 1 was `week`.
  enum class MakeUp {
    Marked,         // the day is signed now; its coins are due
    OtherWeek,      // a new week began meanwhile: the coins are due, nothing is marked
    AlreadySigned,  // nothing to do
  };
  MakeUp AnswerMakeUp(int day, const std::string& week);

  bool operator==(const SignWeek&) const = default;
};

}  // namespace shell
