#include "core/util/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "core/Engine.h"

namespace core {
namespace {

struct RandomState {
  bool seeded = false;
  uint64_t seed = 0;
  std::mt19937_64 engine;
};

RandomState& TheState() { return core::Engine::Get().Owned<RandomState>(); }

std::mt19937_64& Generator() {
  RandomState& s = TheState();
  if (!s.seeded) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Random::Seed(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  }
  return s.engine;
}

}  // namespace

void Random::Seed(uint64_t seed) {
  RandomState& s = TheState();
  s.seeded = true;
  s.seed = seed;
  s.engine.seed(seed);
}

uint64_t Random::CurrentSeed() {
  Generator();
  return TheState().seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Reject the low end that would make the modulo uneven: 2^64 mod span values.
  const uint64_t threshold = (0 - span) % span;
  uint64_t r;
  do r = Generator()();
  while (r < threshold);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 bits, a float's precision; both 0 and 1 are reachable.
  constexpr uint64_t steps = (uint64_t{1} << 24) - 1;
  return static_cast<float>(static_cast<double>(Generator()() >> 40) / static_cast<double>(steps));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (!std::isfinite(minInclusive) || !std::isfinite(maxInclusive)) return minInclusive;
  const double t = Value();
  if (t >= 1.0) return maxInclusive;
  // In double so that ranges as wide as the float range do not overflow.
  const double v = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
  const float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
  return std::clamp(static_cast<float>(v), lo, hi);
}

}  // namespace core
