/*
 * Blends rows of RGBA pixels, top over bottom, passing one index x from the widest kernel to the
 * narrower ones. Each kernel returns where it stopped, and the plain loop finishes the row. Plain
 * and in-place rows share this scheme, whether the width comes from the machine or from a caller.
 */
#include "core/render/Compose.h"

#include "core/render/ComposeKernel.h"

namespace core::compose {

#if defined(MAKEOVER_AVX2)
// ComposeAvx2.cpp: the kernel built for AVX2, run only where the machine has it.
size_t ComposeRowAvx2(const uint8_t* t, const uint8_t* b, uint8_t* out, size_t x, size_t n);
size_t MergeRowAvx2(uint8_t* t, const uint8_t* b, uint8_t* copy, size_t x, size_t n, size_t& first, size_t& last);
#endif

namespace {

bool HasAvx2() {
#if defined(MAKEOVER_AVX2)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

// The widest first, each width taking over where the one before stopped.
size_t Widest() {
  if (HasAvx2()) return 8;
#if defined(__SSE2__)
  return 4;
#else
  return 1;
#endif
}

// With width 8, AVX2 and SSE2 built in, a row of 15 goes as 8, then 4, then 3 single pixels.
void RowFrom(size_t width, const uint8_t* t, const uint8_t* b, uint8_t* out, size_t n) {
  size_t x = 0;
#if defined(MAKEOVER_AVX2)
  if (width >= 8) x = ComposeRowAvx2(t, b, out, x, n);
#endif
#if defined(__SSE2__)
  if (width >= 4) x = Kernel<Sse2>::ComposeRow(t, b, out, x, n);
#endif
  for (; x < n; ++x) BlendPixel(t + 4 * x, b + 4 * x, out + 4 * x);
}

std::pair<size_t, size_t> MergeRowFrom(size_t width, uint8_t* t, const uint8_t* b, uint8_t* copy, size_t n) {
  // For n above 0 this start means no change: first stays n, greater than last. The kernels update
  // both by reference.
  size_t first = n, last = 0, x = 0;
#if defined(MAKEOVER_AVX2)
  if (width >= 8) x = MergeRowAvx2(t, b, copy, x, n, first, last);
#endif
#if defined(__SSE2__)
  if (width >= 4) x = Kernel<Sse2>::MergeRow(t, b, copy, x, n, first, last);
#endif
  for (; x < n; ++x) {
    // Blended aside, because top is both an input and what the result is compared with.
    uint8_t r[4];
    BlendPixel(t + 4 * x, b + 4 * x, r);
    if (std::memcmp(r, t + 4 * x, 4) != 0) {
      std::memcpy(t + 4 * x, r, 4);
      std::memcpy(copy + 4 * x, r, 4);
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  return {first, last};
}

}  // namespace

void Row(const uint8_t* top, const uint8_t* bottom, uint8_t* out, size_t n) {
  RowFrom(Widest(), top, bottom, out, n);
}

std::pair<size_t, size_t> MergeRow(uint8_t* top, const uint8_t* bottom, uint8_t* copy, size_t n) {
  return MergeRowFrom(Widest(), top, bottom, copy, n);
}

std::vector<size_t> Widths() {
  std::vector<size_t> widths{1};
  for (size_t w : {4, 8})
    if (w <= Widest()) widths.push_back(w);
  return widths;
}

void RowAt(size_t width, const uint8_t* top, const uint8_t* bottom, uint8_t* out, size_t n) {
  // The cap keeps AVX2 code from running on a machine without it: 8 becomes 4 where SSE2 is the
  // widest.
  RowFrom(std::min(width, Widest()), top, bottom, out, n);
}

std::pair<size_t, size_t> MergeRowAt(size_t width, uint8_t* top, const uint8_t* bottom, uint8_t* copy, size_t n) {
  return MergeRowFrom(std::min(width, Widest()), top, bottom, copy, n);
}

}  // namespace core::compose
