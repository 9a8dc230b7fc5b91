// The composition kernels at every width this machine runs give the bytes
// of one pixel at a time, which the masking tests hold to the float formula;
// in place, they also name the same first and last changed pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/render/Compose.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Rows mixing every case a lane can take: clear, opaque and partial alphas
// over clear, opaque and partial ones, in runs and alone.
Bytes Pixels(size_t n, uint32_t seed, bool runs) {
  Bytes px(4 * n);
  uint32_t s = seed;
  const uint8_t alphas[] = {0, 255, 0, 255, 1, 128, 254, 77};
  for (size_t i = 0; i < n; ++i) {
    s = s * 1664525u + 1013904223u;
    for (int c = 0; c < 3; ++c) px[4 * i + c] = static_cast<uint8_t>(s >> (8 * c + 5));
    const size_t pick = runs ? (i / 13) % 8 : (s >> 29);
    px[4 * i + 3] = alphas[pick];
  }
  return px;
}

TEST(Compose, EveryWidthGivesTheBytesAndRangeOfOnePixelAtATime) {
  const std::vector<size_t> widths = core::compose::Widths();
  ASSERT_EQ(widths.front(), 1u);
  // Lengths that leave every remainder after eight and four.
  for (size_t n : {1u, 3u, 4u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 1027u})
    for (bool runs : {false, true})
      for (uint32_t seed : {1u, 99u}) {
        SCOPED_TRACE("n " + std::to_string(n) + (runs ? " runs" : " mixed") + " seed " + std::to_string(seed));
        const Bytes top = Pixels(n, seed, runs), bottom = Pixels(n, seed + 7, !runs);
        Bytes want(4 * n);
        core::compose::RowAt(1, top.data(), bottom.data(), want.data(), n);
        Bytes wantTop = top, wantCopy = top;
        const auto wantRange = core::compose::MergeRowAt(1, wantTop.data(), bottom.data(), wantCopy.data(), n);
        ASSERT_EQ(wantTop, want);
        ASSERT_EQ(wantCopy, want);
        for (size_t w : widths) {
          SCOPED_TRACE("width " + std::to_string(w));
          Bytes out(4 * n);
          core::compose::RowAt(w, top.data(), bottom.data(), out.data(), n);
          EXPECT_EQ(out, want);
          Bytes t = top, copy = top;
          EXPECT_EQ(core::compose::MergeRowAt(w, t.data(), bottom.data(), copy.data(), n), wantRange);
          EXPECT_EQ(t, want);
          EXPECT_EQ(copy, want);
        }
        Bytes out(4 * n);
        core::compose::Row(top.data(), bottom.data(), out.data(), n);
        EXPECT_EQ(out, want) << "the widest";
      }
}

TEST(Compose, AnUnchangedRowReportsNoChange) {
  // An opaque top stays whatever lies under it, and nothing is written.
  Bytes top(4 * 20, 255), bottom = Pixels(20, 5, false), copy(4 * 20, 0);
  for (size_t w : core::compose::Widths()) {
    auto [first, last] = core::compose::MergeRowAt(w, top.data(), bottom.data(), copy.data(), 20);
    EXPECT_GT(first, last) << "width " << w;
  }
  EXPECT_EQ(copy, Bytes(4 * 20, 0));
}

}  // namespace
