#pragma once
// The composition kernels of Compose.h, written once over a vector of W
// pixels. Included only by the files that build them for one instruction
// set each (Compose.cpp: SSE2, ComposeAvx2.cpp: AVX2); everything here has
// internal linkage, so the two builds never stand in for each other.
//
// The result must be the bytes of the plain float formula with channels read
// as byte / 255 (Texture2D::GetPixel) and stored with Texture2D::SetPixel's
// rounding. Where one of the alphas is 0 or 255 the formula reduces exactly
// to a copy or to an integer blend (the tests compare every such input with
// the float formula); only two partial alphas take the float path, computed
// with the very same operations, one pixel at a time.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace core::compose {
namespace {

struct UnitTable {
  float v[256];
  UnitTable() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
  }
};
const UnitTable kUnit;

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Both alphas partial: the float formula itself.
[[gnu::always_inline]] inline void BlendFloat(const uint8_t* t, const uint8_t* b, uint8_t* r) {
  const float Ta = kUnit.v[t[3]], Ba = kUnit.v[b[3]];
  const float keep = 1.0f - Ta;
  const float a = Ta + Ba * keep;
  const uint8_t t0 = t[0], t1 = t[1], t2 = t[2], b0 = b[0], b1 = b[1], b2 = b[2];
  r[0] = ToByte((kUnit.v[t0] * Ta + kUnit.v[b0] * Ba * keep) / a);
  r[1] = ToByte((kUnit.v[t1] * Ta + kUnit.v[b1] * Ba * keep) / a);
  r[2] = ToByte((kUnit.v[t2] * Ta + kUnit.v[b2] * Ba * keep) / a);
  r[3] = ToByte(a);
}

// Top `t` over bottom `b` into `r` (r may be neither input).
inline void BlendPixel(const uint8_t* t, const uint8_t* b, uint8_t* r) {
  const unsigned ta = t[3], ba = b[3];
  if (ta == 255 || (ba == 0 && ta != 0)) {
    std::memcpy(r, t, 4);
  } else if (ta == 0) {
    if (ba == 0) std::memset(r, 0, 4);
    else std::memcpy(r, b, 4);
  } else if (ba == 255) {
    // An opaque bottom: the weights add up to 255, so the value is never
    // within float error of a rounding tie.
    const unsigned keep = 255 - ta;
    for (int c = 0; c < 3; ++c) r[c] = static_cast<uint8_t>((t[c] * ta + b[c] * keep + 127) / 255);
    r[3] = 255;
  } else {
    BlendFloat(t, b, r);
  }
}

// ---- the instruction sets -------------------------------------------------
// Each names its register and the few operations the kernel uses; lanes of
// 32 bits hold one pixel (x86 is little-endian: alpha is the top byte).

#if defined(__SSE2__)
struct Sse2 {
  using Reg = __m128i;
  static constexpr size_t kPixels = 4;
  static constexpr unsigned kAllBytes = 0xFFFFu, kAlphaBytes = 0x8888u;
  static Reg Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static Reg Load(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint8_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static void Prefetch(const uint8_t*) {}
  static Reg Zero() { return _mm_setzero_si128(); }
  static Reg Set32(int32_t v) { return _mm_set1_epi32(v); }
  static Reg Set16(int16_t v) { return _mm_set1_epi16(v); }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg AndNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }  // ~a & b
  static Reg Eq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
  static Reg Eq8(Reg a, Reg b) { return _mm_cmpeq_epi8(a, b); }
  static unsigned Bits(Reg v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
  // Lanes of `a` where `mask` is set, of `b` elsewhere (masks are whole lanes).
  static Reg Select(Reg mask, Reg a, Reg b) { return Or(And(mask, a), AndNot(mask, b)); }
  static Reg Low16(Reg v) { return _mm_unpacklo_epi8(v, Zero()); }
  static Reg High16(Reg v) { return _mm_unpackhi_epi8(v, Zero()); }
  static Reg Pack16(Reg lo, Reg hi) { return _mm_packus_epi16(lo, hi); }
  static Reg AlphaOf16(Reg v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
  static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
  static Reg Mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  static Reg Shr16By8(Reg v) { return _mm_srli_epi16(v, 8); }
};
#endif

#if defined(__AVX2__)
struct Avx2 {
  using Reg = __m256i;
  static constexpr size_t kPixels = 8;
  static constexpr unsigned kAllBytes = 0xFFFFFFFFu, kAlphaBytes = 0x88888888u;
  static Reg Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static Reg Load(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint8_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  // Two streams a row: fetch ahead (addresses past the end never fault).
  static void Prefetch(const uint8_t* p) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + 1024), _MM_HINT_T0);
  }
  static Reg Zero() { return _mm256_setzero_si256(); }
  static Reg Set32(int32_t v) { return _mm256_set1_epi32(v); }
  static Reg Set16(int16_t v) { return _mm256_set1_epi16(v); }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
  static Reg Eq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
  static Reg Eq8(Reg a, Reg b) { return _mm256_cmpeq_epi8(a, b); }
  static unsigned Bits(Reg v) { return static_cast<unsigned>(_mm256_movemask_epi8(v)); }
  static Reg Select(Reg mask, Reg a, Reg b) { return _mm256_blendv_epi8(b, a, mask); }
  static Reg Low16(Reg v) { return _mm256_unpacklo_epi8(v, Zero()); }
  static Reg High16(Reg v) { return _mm256_unpackhi_epi8(v, Zero()); }
  static Reg Pack16(Reg lo, Reg hi) { return _mm256_packus_epi16(lo, hi); }
  static Reg AlphaOf16(Reg v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
  static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg Mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg Shr16By8(Reg v) { return _mm256_srli_epi16(v, 8); }
};
#endif

// ---- the kernel --------------------------------------------------------------

template <class V>
struct Kernel {
  using Reg = typename V::Reg;
  static constexpr size_t W = V::kPixels;

  static Reg Alpha() { return V::Set32(static_cast<int32_t>(0xFF000000u)); }

  // (t * ta + b * (255 - ta) + 127) / 255 in 16 bits: at most 65152, and
  // (x + 1 + (x >> 8)) >> 8 divides by 255 exactly in that range.
  static Reg LerpHalf(Reg t16, Reg b16) {
    const Reg a16 = V::AlphaOf16(t16);
    const Reg x = V::Add16(V::Add16(V::Mul16(t16, a16), V::Set16(127)), V::Mul16(b16, V::Sub16(V::Set16(255), a16)));
    return V::Shr16By8(V::Add16(V::Add16(x, V::Set16(1)), V::Shr16By8(x)));
  }

  // Lanes with a partial top alpha over a partial or opaque bottom; `r`
  // already holds the copied lanes.
  [[gnu::noinline]] static Reg Mixed(Reg T, Reg B, Reg r, Reg settled, const uint8_t* t, const uint8_t* b) {
    const Reg lerpLane = V::AndNot(settled, V::Eq32(V::And(B, Alpha()), Alpha()));
    if (V::Bits(lerpLane)) {
      const Reg lerp =
          V::Or(V::Pack16(LerpHalf(V::Low16(T), V::Low16(B)), LerpHalf(V::High16(T), V::High16(B))), Alpha());
      r = V::Or(r, V::And(lerp, lerpLane));
    }
    const Reg floatLane = V::AndNot(V::Or(settled, lerpLane), V::Set32(-1));
    const unsigned floatLanes = V::Bits(floatLane);
    if (floatLanes) {
      int32_t lanes[W] = {};
      for (size_t i = 0; i < W; ++i)
        if ((floatLanes >> (4 * i)) & 1) BlendFloat(t + 4 * i, b + 4 * i, reinterpret_cast<uint8_t*>(&lanes[i]));
      r = V::Select(floatLane, V::Load(lanes), r);
    }
    return r;
  }

  // W pixels at once, the cases of BlendPixel lane by lane. Copies (a clear
  // or opaque top, a clear bottom) are the common case and stay inline.
  static Reg Blend(Reg T, Reg B, const uint8_t* t, const uint8_t* b) {
    const Reg zero = V::Zero();
    const Reg ta = V::And(T, Alpha()), ba = V::And(B, Alpha());
    const Reg taFull = V::Eq32(ta, Alpha()), taZero = V::Eq32(ta, zero);
    const Reg baZero = V::Eq32(ba, zero);
    const Reg topLane = V::Or(taFull, V::AndNot(taZero, baZero));
    const Reg bottomLane = V::AndNot(baZero, taZero);
    const Reg r = V::Or(V::And(T, topLane), V::And(B, bottomLane));
    const Reg settled = V::Or(topLane, taZero);
    if (V::Bits(settled) == V::kAllBytes) [[likely]]
      return r;
    return Mixed(T, B, r, settled, t, b);
  }

  // Pixels from `x` of a row of `n` into `out`, W at a time; returns where
  // it stopped (fewer than W left).
  static size_t ComposeRow(const uint8_t* t, const uint8_t* b, uint8_t* out, size_t x, size_t n) {
    for (; x + W <= n; x += W) {
      const uint8_t *tp = t + 4 * x, *bp = b + 4 * x;
      V::Store(out + 4 * x, Blend(V::Load(tp), V::Load(bp), tp, bp));
    }
    return x;
  }

  // The same in place over `t`, writing `t` and `copy` only where the result
  // differs and widening [first, last] over the pixels that changed.
  static size_t MergeRow(uint8_t* t, const uint8_t* b, uint8_t* copy, size_t x, size_t n, size_t& first,
                         size_t& last) {
    size_t firstGroup = n, lastGroup = 0;
    unsigned firstDiff = 0, lastDiff = 0;
    const Reg zero = V::Zero(), ones = V::Set32(-1);
    for (; x + W <= n; x += W) {
      uint8_t* tp = t + 4 * x;
      const uint8_t* bp = b + 4 * x;
      V::Prefetch(tp);
      V::Prefetch(bp);
      const Reg T = V::Load(tp);
      // Most of a mask is opaque paint (which stays) or clear (which takes
      // the bottom); only the rest needs the lane-by-lane kernel.
      if ((V::Bits(V::Eq8(T, ones)) & V::kAlphaBytes) == V::kAlphaBytes) continue;
      const Reg B = V::Load(bp);
      Reg R;
      if ((V::Bits(V::Eq8(T, zero)) & V::kAlphaBytes) == V::kAlphaBytes)
        R = V::AndNot(V::Eq32(V::And(B, Alpha()), zero), B);
      else
        R = Blend(T, B, tp, bp);
      const unsigned diff = V::Bits(V::Eq8(R, T)) ^ V::kAllBytes;
      if (diff) {
        V::Store(tp, R);
        V::Store(copy + 4 * x, R);
        if (firstGroup == n) firstGroup = x, firstDiff = diff;
        lastGroup = x, lastDiff = diff;
      }
    }
    if (firstGroup < n) {
      first = std::min(first, firstGroup + std::countr_zero(firstDiff) / 4);
      last = std::max(last, lastGroup + (31 - std::countl_zero(lastDiff)) / 4);
    }
    return x;
  }
};

}  // namespace
}  // namespace core::compose
