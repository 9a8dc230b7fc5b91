#pragma once
// Random numbers for the game. Equal seeds give equal sequences on every run
// and every platform (the mapping from the engine's output is our own, not
// the standard library's distributions). Unseeded, it seeds itself from the
// clock on first use. Main thread only.
#include <cstdint>

namespace core {

class Random {
 public:
  static void Seed(uint64_t seed);
  // The seed in use (the clock's one when nothing was seeded), for logs.
  static uint64_t CurrentSeed();

  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform in the closed range between the two, given in either order;
  // minInclusive when either is not finite.
  static float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends included.
  static float Value();
};

}  // namespace core
