/*
 * Computes easing curves and converts between curves and their names. EaseEvaluate settles the two
 * ends first and then picks a formula, with helpers for the polynomial and bounce families. Name
 * lookup folds case and separators away, shortens long family names and compares the result with a
 * table whose order must match the Ease enumerators. Apart from the log line for an unknown name
 * there is no shared state.
 */
#include "core/anim/Ease.h"

#include <array>
#include <cmath>
#include <string>

#include "core/util/Log.h"

namespace core {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
// Sets how far Back overshoots: OutBack peaks at about 1.1 near t = 0.58 before it settles at 1.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// The sine argument runs over 10 * t, so one swing of the elastic curve lasts 0.3 of the whole;
// the in-out variant runs over 20 * t and swings once every 0.225.
constexpr float kElastic = 2.0f * 3.14159265358979323846f / 3.0f;
constexpr float kElasticInOut = 2.0f * 3.14159265358979323846f / 4.5f;

float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

// Polynomial families share one shape per degree.
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

// Four parabolas that touch 1 where they join, each shallower than the last. t = 0.5 falls in the
// second: 7.5625 * 0.04545^2 + 0.75 = 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Indexed by the enumerator's value in both directions, so a new curve must go in the same place
// here and in Ease.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

// Folds ASCII letters only, whatever the locale: "Out-Quad" and "out_quad" both become "outquad".
std::string FoldedName(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '-' || c == '_' || c == ' ') continue;
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return out;
}

void ReplaceSuffix(std::string& s, std::string_view from, std::string_view to) {
  if (s.size() >= from.size() && s.compare(s.size() - from.size(), from.size(), from) == 0)
    s.replace(s.size() - from.size(), from.size(), to);
}

}  // namespace

// The ends are returned as exact values because some formulas miss them: InExpo at 0 would give
// 2^-10, about 0.001.
float EaseEvaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(2 * kHalfPi * t) - 1) / 2;
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
    // The In form is the Out form turned round in both time and value.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enumerators, which then plays as linear.
  return t;
}

// "ease-in-out quintic" folds to "easeinoutquintic", loses "ease" and ends as "inoutquint". The
// length test keeps a bare "ease" from becoming an empty key.
bool EaseFromName(std::string_view name, Ease& out) {
  std::string key = FoldedName(name);
  if (key.size() > 4 && key.compare(0, 4, "ease") == 0) key.erase(0, 4);
  // Long family names as prose writes them ("ease-in-out quintic").
  ReplaceSuffix(key, "quadratic", "quad");
  ReplaceSuffix(key, "quartic", "quart");
  ReplaceSuffix(key, "quintic", "quint");
  ReplaceSuffix(key, "sinusoidal", "sine");
  ReplaceSuffix(key, "exponential", "expo");
  ReplaceSuffix(key, "circular", "circ");
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (FoldedName(kNames[i]) == key) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  Log::Warning("Ease: unknown curve \"" + std::string(name) + "\"");
  return false;
}

// The view points into the constant table or at a literal, so it never dangles.
std::string_view EaseName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

}  // namespace core
