#include "shell/SignDate.h"

#include <cstdio>
#include <vector>

namespace shell {
namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

core::LocalDateTime CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  core::LocalDateTime d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
  long wd = (z - 719468 + 4) % 7;  // 1970-01-01 was a Thursday
  d.dayOfWeek = static_cast<int>(wd < 0 ? wd + 7 : wd);
  return d;
}

int DaysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

std::optional<core::LocalDateTime> Make(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
  return CivilFromDays(DaysFromCivil(y, m, d));
}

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
  return Make(c.value, a.value, b.value);
}

bool SignDate::SameDay(const core::LocalDateTime& a, const core::LocalDateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

int SignDate::DaysBetween(const core::LocalDateTime& from, const core::LocalDateTime& to) {
  return static_cast<int>(DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day));
}

core::LocalDateTime SignDate::AddDays(const core::LocalDateTime& d, int days) {
  return CivilFromDays(DaysFromCivil(d.year, d.month, d.day) + days);
}

}  // namespace shell
