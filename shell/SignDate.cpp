/*
 * Writes sign-in dates in a single fixed form and reads them back in two ways. ParseExact accepts
 * just that form, by position, while Parse splits the text into three numbers and works out from
 * digit counts and separators which is the year, the month and the day. Both hand the numbers to
 * Make, which turns down dates that are not in the calendar, so a caller gets either a real date
 * or nullopt.
 */
#include "shell/SignDate.h"

#include <cstdio>
#include <vector>

#include "core/time/Calendar.h"

namespace shell {
namespace {

std::optional<core::LocalDateTime> Make(int y, int m, int d) {
  // Text such as 2023-02-30 has the right shape but is no date; it ends here.
  if (y < 1 || y > 9999 || !core::Calendar::IsDate(y, m, d)) return std::nullopt;
  return core::Calendar::Date(core::Calendar::DayNumber(y, m, d));
}

// One run of digits. The count is kept because 0012 and 12 have the same value, and only a
// four-digit run is taken as a year.
struct Token {
  int value;
  size_t digits;
};

}  // namespace

std::string SignDate::Text(const core::LocalDateTime& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

std::optional<core::LocalDateTime> SignDate::ParseExact(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  int v[3] = {0, 0, 0};
  const size_t start[3] = {0, 5, 8}, len[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k)
    for (size_t i = start[k]; i < start[k] + len[k]; ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      v[k] = v[k] * 10 + (s[i] - '0');
    }
  return Make(v[0], v[1], v[2]);
}

std::optional<core::LocalDateTime> SignDate::Parse(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // Three runs of digits with one kind of separator between them (the
  // Chinese long form "2024年12月17日" too).
  std::vector<Token> tokens;
  std::string sep;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] >= '0' && s[i] <= '9') {
      Token t{0, 0};
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Four digits at most keep the value within 9999, so the int cannot overflow.
        if (++t.digits > 4) return std::nullopt;
        t.value = t.value * 10 + (s[i] - '0');
        ++i;
      }
      tokens.push_back(t);
      continue;
    }
    size_t j = i;
    while (j < s.size() && !(s[j] >= '0' && s[j] <= '9')) ++j;
    std::string_view between = s.substr(i, j - i);
    bool chinese = between == "年" || between == "月" || between == "日";
    bool plain = between == "-" || between == "/" || between == ".";
    // Text that starts with a separator fails here, since no number has been read yet.
    if ((!chinese && !plain) || tokens.empty()) return std::nullopt;
    if (j == s.size() && between != "日") return std::nullopt;  // nothing after a separator
    if (plain) {
      if (!sep.empty() && sep != between) return std::nullopt;
      sep = std::string(between);
    }
    i = j;
  }
  if (tokens.size() != 3) return std::nullopt;
  const Token &a = tokens[0], &b = tokens[1], &c = tokens[2];
  if (a.digits == 4) return Make(a.value, b.value, c.value);  // yyyy-M-d, yyyy/M/d
  if (c.digits != 4) return std::nullopt;                      // two-digit years are ambiguous
  // d.M.yyyy in the dotted cultures and wherever the first number cannot be
  // a month; M/d/yyyy (the US form) otherwise.
  if (sep == "." || a.value > 12) return Make(c.value, b.value, a.value);
  // 12/17/2024 arrives as 12, 17, 2024 and becomes December 17; 5/4/2024 is read as May 4, where
  // 5.4.2024 has already left above as April 5.
  return Make(c.value, a.value, b.value);
}

}  // namespace shell
