#pragma once
// Top over bottom for rows of 8-bit RGBA pixels, with exactly the bytes of
// the plain float formula (Texture2D's reading and rounding). The painting
// engine merges its masks with it. The kernels are written once over a
// vector width (ComposeKernel.h) and run as wide as the machine allows:
// eight pixels at a time with AVX2, four with SSE2, the rest one by one.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace core::compose {

// One row of `n` pixels into `out` (a buffer of its own).
void Row(const uint8_t* top, const uint8_t* bottom, uint8_t* out, size_t n);

// One row of `n` pixels in place over `top`, writing `top` and its byte copy
// `copy` only where the result differs from `top` (a run of pixels is
// written whole when any of it changes: `copy` must equal `top` before). Returns the first and the
// last pixel that changed (first > last: none did).
std::pair<size_t, size_t> MergeRow(uint8_t* top, const uint8_t* bottom, uint8_t* copy, size_t n);

// For tests and benchmarks: the widths in pixels this machine runs (1 is
// one pixel at a time), and Row and MergeRow no wider than one of them
// (what a width leaves at the end of a row goes through the narrower ones).
std::vector<size_t> Widths();
void RowAt(size_t width, const uint8_t* top, const uint8_t* bottom, uint8_t* out, size_t n);
std::pair<size_t, size_t> MergeRowAt(size_t width, uint8_t* top, const uint8_t* bottom, uint8_t* copy, size_t n);

}  // namespace core::compose
