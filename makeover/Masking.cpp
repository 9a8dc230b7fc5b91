#include "makeover/Masking.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MASKING_AVX2 1
#endif

#include "core/data/Registry.h"
#include "core/ui/Camera.h"
#include "core/ui/PointerEventData.h"
#include "core/util/Log.h"

namespace makeover {

using core::Log;
using core::Texture2D;
using core::Vector2;

core::InstanceSlot<Masking> Masking::instance;

void Masking::Describe(core::TypeBuilder<Masking>& t) {
  t.Field("bgImage", &Masking::bgImage);
  t.Field("rawImage", &Masking::rawImage);
  t.Field("MaskTexture", &Masking::MaskTexture);
  t.Field("paintColor", &Masking::paintColor);
  t.Field("brushSize", &Masking::brushSize);
  t.Field("filterMode", &Masking::filterMode);
}

namespace {

// Paint points further out than this cannot touch any mask; clamping keeps
// the integer conversion defined and a line's walk bounded.
constexpr float kCoordLimit = 16777216.0f;

bool ToPixel(Vector2 p, int& x, int& y) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  x = static_cast<int>(std::clamp(p.x, -kCoordLimit, kCoordLimit));  // truncates toward zero
  y = static_cast<int>(std::clamp(p.y, -kCoordLimit, kCoordLimit));
  return true;
}

// Largest w >= 0 with w * w <= n.
int64_t Isqrt(int64_t n) {
  auto w = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (w > 0 && w * w > n) --w;
  while ((w + 1) * (w + 1) <= n) ++w;
  return w;
}

// Texture2D hands out whole-texture write access only (which marks it all
// dirty); the mask writes its bytes directly and marks just what changed.
uint8_t* WritableBytes(Texture2D& t) { return const_cast<uint8_t*>(t.RawData().data()); }

// ---- composition ----------------------------------------------------------
//
// The result must be the bytes of the plain float formula with channels read
// as byte / 255 (Texture2D::GetPixel) and stored with Texture2D::SetPixel's
// rounding. Where one of the alphas is 0 or 255 the formula reduces exactly
// to a copy or to an integer blend (the tests compare every such input with
// the float formula); only two partial alphas take the float path, computed
// with the very same operations. Runs of eight or four pixels go through
// AVX2 or SSE2 where the machine has them, the rest one pixel at a time.

struct UnitTable {
  float v[256];
  UnitTable() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
  }
};
const UnitTable kUnit;

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Both alphas partial: the float formula itself. Always inlined, so that in
// the AVX2 code it is VEX-encoded too (mixing encodings stalls).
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

#if defined(__SSE2__)
// BlendFloat as the 32-bit lane value of a vector register (x86 is little-endian).
[[gnu::always_inline]] inline int BlendFloatLane(const uint8_t* t, const uint8_t* b) {
  uint8_t r[4];
  BlendFloat(t, b, r);
  int32_t v;
  std::memcpy(&v, r, 4);
  return v;
}
#endif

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

#if defined(__SSE2__)
// Lanes with a partial top alpha over a partial or opaque bottom; `r`
// already holds the copied lanes.
[[gnu::noinline]] __m128i Blend4Mixed(__m128i T, __m128i B, __m128i r, __m128i settled, const uint8_t* t,
                                      const uint8_t* b) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  const __m128i baFull = _mm_cmpeq_epi32(_mm_and_si128(B, alpha), alpha);
  const __m128i lerpLane = _mm_andnot_si128(settled, baFull);
  if (_mm_movemask_epi8(lerpLane)) {
    // (t * ta + b * (255 - ta) + 127) / 255 in 16 bits: at most 65152, and
    // (x + 1 + (x >> 8)) >> 8 divides by 255 exactly in that range.
    const __m128i c255 = _mm_set1_epi16(255), c127 = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    auto half = [&](__m128i t16, __m128i b16) {
      __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t16, 0xFF), 0xFF);
      __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(t16, a16), c127),
                                _mm_mullo_epi16(b16, _mm_sub_epi16(c255, a16)));
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    __m128i lo = half(_mm_unpacklo_epi8(T, zero), _mm_unpacklo_epi8(B, zero));
    __m128i hi = half(_mm_unpackhi_epi8(T, zero), _mm_unpackhi_epi8(B, zero));
    __m128i lerp = _mm_or_si128(_mm_packus_epi16(lo, hi), alpha);
    r = _mm_or_si128(r, _mm_and_si128(lerp, lerpLane));
  }
  const __m128i floatLane = _mm_andnot_si128(_mm_or_si128(settled, lerpLane), _mm_set1_epi32(-1));
  const int floatLanes = _mm_movemask_epi8(floatLane);
  if (floatLanes) {
    auto lane = [&](int i) { return (floatLanes >> (4 * i)) & 1 ? BlendFloatLane(t + 4 * i, b + 4 * i) : 0; };
    const __m128i f = _mm_setr_epi32(lane(0), lane(1), lane(2), lane(3));
    r = _mm_or_si128(_mm_andnot_si128(floatLane, r), _mm_and_si128(floatLane, f));
  }
  return r;
}

// Four pixels at once, the same cases lane by lane. Copies (a clear or
// opaque top, a clear bottom) are the common case and stay inline.
inline __m128i Blend4(__m128i T, __m128i B, const uint8_t* t, const uint8_t* b) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  const __m128i ta = _mm_and_si128(T, alpha), ba = _mm_and_si128(B, alpha);
  const __m128i taFull = _mm_cmpeq_epi32(ta, alpha), taZero = _mm_cmpeq_epi32(ta, zero);
  const __m128i baZero = _mm_cmpeq_epi32(ba, zero);
  const __m128i topLane = _mm_or_si128(taFull, _mm_andnot_si128(taZero, baZero));
  const __m128i bottomLane = _mm_andnot_si128(baZero, taZero);
  const __m128i r = _mm_or_si128(_mm_and_si128(T, topLane), _mm_and_si128(B, bottomLane));
  const __m128i settled = _mm_or_si128(topLane, taZero);
  if (_mm_movemask_epi8(settled) == 0xFFFF) [[likely]]
    return r;
  return Blend4Mixed(T, B, r, settled, t, b);
}
#endif

#if defined(MASKING_AVX2)
// The same four-pixel kernel eight pixels wide, for machines that have AVX2
// (chosen at run time; the rest of the game does not need it).
#define MASKING_AVX2_FN __attribute__((target("avx2")))

MASKING_AVX2_FN inline __m256i LerpHalf8(__m256i t16, __m256i b16) {
  const __m256i c255 = _mm256_set1_epi16(255), c127 = _mm256_set1_epi16(127), one = _mm256_set1_epi16(1);
  __m256i a16 = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t16, 0xFF), 0xFF);
  __m256i x = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(t16, a16), c127),
                               _mm256_mullo_epi16(b16, _mm256_sub_epi16(c255, a16)));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}

// Not a lambda: those do not take the AVX2 target of the function around them.
MASKING_AVX2_FN inline int FloatLane8(unsigned floatLanes, int i, const uint8_t* t, const uint8_t* b) {
  return (floatLanes >> (4 * i)) & 1 ? BlendFloatLane(t + 4 * i, b + 4 * i) : 0;
}

__attribute__((target("avx2"), noinline)) __m256i Blend8Mixed(__m256i T, __m256i B, __m256i r, __m256i settled,
                                                                const uint8_t* t, const uint8_t* b) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lerpLane = _mm256_andnot_si256(settled, _mm256_cmpeq_epi32(_mm256_and_si256(B, alpha), alpha));
  if (_mm256_movemask_epi8(lerpLane)) {
    __m256i lo = LerpHalf8(_mm256_unpacklo_epi8(T, zero), _mm256_unpacklo_epi8(B, zero));
    __m256i hi = LerpHalf8(_mm256_unpackhi_epi8(T, zero), _mm256_unpackhi_epi8(B, zero));
    __m256i lerp = _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha);
    r = _mm256_or_si256(r, _mm256_and_si256(lerp, lerpLane));
  }
  const __m256i floatLane = _mm256_andnot_si256(_mm256_or_si256(settled, lerpLane), _mm256_set1_epi32(-1));
  const unsigned floatLanes = static_cast<unsigned>(_mm256_movemask_epi8(floatLane));
  if (floatLanes) {
    const __m256i f = _mm256_setr_epi32(FloatLane8(floatLanes, 0, t, b), FloatLane8(floatLanes, 1, t, b),
                                        FloatLane8(floatLanes, 2, t, b), FloatLane8(floatLanes, 3, t, b),
                                        FloatLane8(floatLanes, 4, t, b), FloatLane8(floatLanes, 5, t, b),
                                        FloatLane8(floatLanes, 6, t, b), FloatLane8(floatLanes, 7, t, b));
    r = _mm256_blendv_epi8(r, f, floatLane);
  }
  return r;
}

MASKING_AVX2_FN inline __m256i Blend8(__m256i T, __m256i B, const uint8_t* t, const uint8_t* b) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ta = _mm256_and_si256(T, alpha), ba = _mm256_and_si256(B, alpha);
  const __m256i taFull = _mm256_cmpeq_epi32(ta, alpha), taZero = _mm256_cmpeq_epi32(ta, zero);
  const __m256i baZero = _mm256_cmpeq_epi32(ba, zero);
  const __m256i topLane = _mm256_or_si256(taFull, _mm256_andnot_si256(taZero, baZero));
  const __m256i bottomLane = _mm256_andnot_si256(baZero, taZero);
  const __m256i r = _mm256_or_si256(_mm256_and_si256(T, topLane), _mm256_and_si256(B, bottomLane));
  const __m256i settled = _mm256_or_si256(topLane, taZero);
  if (_mm256_movemask_epi8(settled) == -1) [[likely]]
    return r;
  return Blend8Mixed(T, B, r, settled, t, b);
}

MASKING_AVX2_FN size_t ComposeRowAvx2(const uint8_t* t, const uint8_t* b, uint8_t* out, size_t n) {
  size_t x = 0;
  for (; x + 8 <= n; x += 8) {
    const uint8_t *tp = t + 4 * x, *bp = b + 4 * x;
    __m256i T = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tp));
    __m256i B = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bp));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), Blend8(T, B, tp, bp));
  }
  return x;
}

MASKING_AVX2_FN size_t MergeRowAvx2(uint8_t* t, const uint8_t* b, uint8_t* copy, size_t n, size_t& first,
                                    size_t& last) {
  size_t x = 0, firstGroup = n, lastGroup = 0;
  unsigned firstDiff = 0, lastDiff = 0;
  const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi32(-1);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  constexpr unsigned kAlphaBytes = 0x88888888u;
  for (; x + 8 <= n; x += 8) {
    uint8_t* tp = t + 4 * x;
    const uint8_t* bp = b + 4 * x;
    // Two streams a row: fetch ahead (addresses past the end never fault).
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(tp) + 1024), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(bp) + 1024), _MM_HINT_T0);
    __m256i T = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tp));
    // Most of a mask is opaque paint (which stays) or clear (which takes
    // the bottom); only the rest needs the lane-by-lane kernel.
    if ((static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(T, ones))) & kAlphaBytes) == kAlphaBytes)
      continue;
    __m256i B = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bp));
    __m256i R;
    if ((static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(T, zero))) & kAlphaBytes) == kAlphaBytes)
      R = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(B, alpha), zero), B);
    else
      R = Blend8(T, B, tp, bp);
    const unsigned diff = ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(R, T)));
    if (diff) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(tp), R);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(copy + 4 * x), R);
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

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Composes one row of `n` pixels into `out` (a separate buffer).
void ComposeRow(const uint8_t* t, const uint8_t* b, uint8_t* out, size_t n) {
  size_t x = 0;
#if defined(MASKING_AVX2)
  if (HasAvx2()) x = ComposeRowAvx2(t, b, out, n);
#endif
#if defined(__SSE2__)
  for (; x + 4 <= n; x += 4) {
    const uint8_t *tp = t + 4 * x, *bp = b + 4 * x;
    __m128i T = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tp));
    __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bp));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), Blend4(T, B, tp, bp));
  }
#endif
  for (; x < n; ++x) BlendPixel(t + 4 * x, b + 4 * x, out + 4 * x);
}

// Composes one row of `n` pixels in place over `t`, writing `t` and its byte
// copy `copy` only where the result differs from `t`. Returns the first and
// last changed pixel (first > last: none).
std::pair<size_t, size_t> MergeRow(uint8_t* t, const uint8_t* b, uint8_t* copy, size_t n) {
  size_t first = n, last = 0, x = 0;
#if defined(MASKING_AVX2)
  if (HasAvx2()) x = MergeRowAvx2(t, b, copy, n, first, last);
#endif
#if defined(__SSE2__)
  size_t firstGroup = n, lastGroup = 0;
  unsigned firstDiff = 0, lastDiff = 0;
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi32(-1);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= n; x += 4) {
    uint8_t* tp = t + 4 * x;
    const uint8_t* bp = b + 4 * x;
    __m128i T = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tp));
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(T, ones)) & 0x8888) == 0x8888) continue;  // opaque paint stays
    __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bp));
    __m128i R;
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(T, zero)) & 0x8888) == 0x8888)
      R = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_and_si128(B, alpha), zero), B);  // clear takes the bottom
    else
      R = Blend4(T, B, tp, bp);
    const unsigned diff = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(R, T))) ^ 0xFFFFu;
    if (diff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(tp), R);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + 4 * x), R);
      if (firstGroup == n) firstGroup = x, firstDiff = diff;
      lastGroup = x, lastDiff = diff;
    }
  }
  if (firstGroup < n) {
    first = std::min(first, firstGroup + std::countr_zero(firstDiff) / 4);
    last = std::max(last, lastGroup + (31 - std::countl_zero(lastDiff)) / 4);
  }
#endif
  for (; x < n; ++x) {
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

Masking::Masking() { instance.Offer(this); }

Masking::~Masking() { instance.Release(this); }

void Masking::SetMasking(core::RawImage* bg, core::RawImage* rawMsk, std::shared_ptr<Texture2D> pbgImage,
                         std::shared_ptr<Texture2D> TopImage) {
  (void)pbgImage;
  if (!rawMsk || !TopImage) {
    Log::Warning("Masking: SetMasking needs a mask layer and a mask texture");
    return;
  }
  // Strokes not yet uploaded belong to the layer being left.
  if (rawImage.Get() != rawMsk) Upload();
  bgImage.Reset(bg);
  rawImage.Reset(rawMsk);
  rawMsk->texture = TopImage;
  MaskTexture = std::move(TopImage);
  InitializeEverything();
}

bool Masking::InitializeEverything() {
  core::RawImage* layer = rawImage.Get();
  if (!MaskTexture || !layer) {
    Log::Warning(MaskTexture ? "Masking: no mask layer to show the mask" : "Masking: no mask texture to start from");
    return false;
  }
  const int w = MaskTexture->Width(), h = MaskTexture->Height();
  auto fresh = std::make_shared<Texture2D>(w, h);
  fresh->filterMode = filterMode;
  const std::vector<uint8_t>& source = MaskTexture->RawData();
  fresh->LoadRawTextureData(source.data(), source.size());
  fresh->Apply();
  // Reading the bytes back as floats times 255 gives the same bytes: a copy.
  pixels = fresh->RawData();
  tex = std::move(fresh);
  texWidth = w;
  texHeight = h;
  pendingX0 = pendingY0 = pendingX1 = pendingY1 = 0;
  layer->texture = tex;
  Remember();
  return true;
}

Masking::Layer* Masking::Remembered(const core::RawImage* rawMsk) {
  // Layers whose image is gone are forgotten on the way.
  std::erase_if(layers_, [](const Layer& l) { return !l.mask; });
  for (Layer& l : layers_)
    if (l.mask.Get() == rawMsk) return &l;
  return nullptr;
}

void Masking::Remember() {
  core::RawImage* layer = rawImage.Get();
  Layer* l = Remembered(layer);
  if (!l) l = &layers_.emplace_back(Layer{core::Ref<core::RawImage>(layer), nullptr, nullptr});
  l->tex = tex;
  l->maskTexture = MaskTexture;
}

bool Masking::HasLayer(const core::RawImage* rawMsk) const {
  if (!rawMsk || !rawMsk->texture) return false;
  for (const Layer& l : layers_)
    if (l.mask.Get() == rawMsk) return l.tex == rawMsk->texture;
  return false;
}

bool Masking::UseLayers(core::RawImage* bg, core::RawImage* rawMsk) {
  if (!rawMsk) {
    Log::Warning("Masking: UseLayers needs a mask layer");
    return false;
  }
  if (rawMsk == rawImage.Get() && tex && rawMsk->texture == tex) {
    bgImage.Reset(bg);
    return true;
  }
  if (!HasLayer(rawMsk)) {
    // Never set up (or its picture was changed from outside): start from
    // what the layer shows now.
    if (!rawMsk->texture) {
      Log::Warning("Masking: the mask layer " + rawMsk->Object().Path() + " shows no picture to start from");
      return false;
    }
    SetMasking(bg, rawMsk, nullptr, rawMsk->texture);
    return true;
  }
  Upload();  // strokes not yet uploaded belong to the layer being left
  Layer& l = *Remembered(rawMsk);
  bgImage.Reset(bg);
  rawImage.Reset(rawMsk);
  tex = l.tex;
  MaskTexture = l.maskTexture;
  texWidth = tex->Width();
  texHeight = tex->Height();
  pixels = tex->RawData();
  pendingX0 = pendingY0 = pendingX1 = pendingY1 = 0;
  // A stroke never runs on from one layer into another.
  lastPress = {};
  return true;
}

void Masking::OnDrag(const core::PointerEventData& eventData) {
  core::RawImage* layer = rawImage.Get();
  if (!tex || !layer) {
    Log::Warning("Masking: nothing painted, the mask is not set up");
    return;
  }
  Vector2 local;
  if (!core::Camera::ScreenPointToLocalPointInRectangle(layer->GetTransform(), eventData.position,
                                                        eventData.pressEventCamera, local) ||
      !std::isfinite(local.x) || !std::isfinite(local.y))
    return;

  // A finger down, or a drag step of another press than the last painted
  // one, starts a new stroke: it is never joined to the previous stroke.
  Press press{true, eventData.pointerId, eventData.pressPosition, eventData.clickTime};
  const bool fresh = !eventData.dragging || !lastPress.valid || lastPress.pointerId != press.pointerId ||
                     lastPress.position != press.position || lastPress.time != press.time;
  lastPress = press;

  pixelUVOld = fresh ? local : pixelUV;
  pixelUV = local;
  int x = 0, y = 0;
  ToPixel(local, x, y);
  DrawCircle(x, y);
  if (Vector2::Distance(pixelUV, pixelUVOld) > static_cast<float>(brushSize)) {
    DrawLine(pixelUVOld, pixelUV);
    pixelUVOld = pixelUV;
  }
  // One upload for both parts: nothing shows the texture in between.
  Upload();
}

const uint8_t* Masking::BrushRow(size_t pixelsWide) {
  if (brushRow.size() < pixelsWide * 4 || !(brushRowColor == paintColor)) {
    brushRow.resize(std::max(brushRow.size(), pixelsWide * 4));
    const uint8_t c[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
    for (size_t i = 0; i < brushRow.size(); i += 4) std::memcpy(&brushRow[i], c, 4);
    brushRowColor = paintColor;
  }
  return brushRow.data();
}

void Masking::DrawCircle(int x, int y) {
  const int64_t r = brushSize;
  if (r <= 0 || texWidth <= 0 || texHeight <= 0) return;
  const int64_t w = texWidth, h = texHeight, cx = x, cy = y;
  // Offsets with dx² + dy² < r²: rows |dy| <= r - 1, each a span |dx| <= half.
  const int64_t rowLo = std::max(cy - (r - 1), int64_t{0});
  const int64_t rowHi = std::min(cy + (r - 1), h - 1);
  if (rowLo > rowHi || cx + (r - 1) < 0 || cx - (r - 1) >= w) return;
  const uint8_t* row = BrushRow(static_cast<size_t>(std::min(2 * r - 1, w)));
  const int64_t rr = r * r;
  int64_t minX = w, maxX = -1, minY = h, maxY = -1;
  for (int64_t py = rowLo; py <= rowHi; ++py) {
    const int64_t dy = py - cy;
    const int64_t half = Isqrt(rr - dy * dy - 1);
    const int64_t x0 = std::max(cx - half, int64_t{0});
    const int64_t x1 = std::min(cx + half, w - 1);
    if (x0 > x1) continue;
    std::memcpy(&pixels[static_cast<size_t>(4 * (x0 + py * w))], row, static_cast<size_t>(4 * (x1 - x0 + 1)));
    minX = std::min(minX, x0);
    maxX = std::max(maxX, x1);
    minY = std::min(minY, py);
    maxY = py;
  }
  if (maxX >= 0)
    MarkPending(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX + 1),
                static_cast<int>(maxY + 1));
}

void Masking::DrawLine(Vector2 start, Vector2 end) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!ToPixel(start, x0, y0) || !ToPixel(end, x1, y1)) {
    Log::Warning("Masking: DrawLine between points that are not numbers");
    return;
  }
  if (brushSize <= 0) return;  // every disk would be empty
  const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
  const int64_t dx = std::abs(int64_t{x1} - x0), dy = std::abs(int64_t{y1} - y0);
  int64_t err = dx - dy;
  const int half = brushSize / 2;
  int count = 0;
  for (;;) {
    if (++count > half) {
      DrawCircle(x0, y0);
      count = 0;
    }
    const bool last = x0 == x1 && y0 == y1;
    const int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 < dx) {
      err += dx;
      y0 += sy;
    }
    if (last) break;
  }
}

void Masking::DrawPoint(int x, int y) {
  if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) {
    Log::Warning("Masking: DrawPoint outside the mask: " + std::to_string(x) + ", " + std::to_string(y));
    return;
  }
  const uint8_t c[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  std::memcpy(&pixels[4 * (static_cast<size_t>(x) + static_cast<size_t>(y) * texWidth)], c, 4);
  MarkPending(x, y, x + 1, y + 1);
}

void Masking::DrawPoint(int pixel) {
  if (pixel < 0 || static_cast<size_t>(pixel) + 4 > pixels.size()) {
    Log::Warning("Masking: DrawPoint byte index outside the mask: " + std::to_string(pixel));
    return;
  }
  const uint8_t c[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  std::memcpy(&pixels[static_cast<size_t>(pixel)], c, 4);
  // An index off the pixel grid touches two neighbouring pixels.
  for (int p : {pixel / 4, (pixel + 3) / 4}) {
    const int px = p % texWidth, py = p / texWidth;
    MarkPending(px, py, px + 1, py + 1);
  }
}

void Masking::MarkPending(int x0, int y0, int x1, int y1) {
  if (pendingX1 <= pendingX0) {
    pendingX0 = x0, pendingY0 = y0, pendingX1 = x1, pendingY1 = y1;
    return;
  }
  pendingX0 = std::min(pendingX0, x0);
  pendingY0 = std::min(pendingY0, y0);
  pendingX1 = std::max(pendingX1, x1);
  pendingY1 = std::max(pendingY1, y1);
}

void Masking::Upload() {
  if (!tex) return;
  if (pendingX1 > pendingX0) {
    uint8_t* dst = WritableBytes(*tex);
    const size_t stride = static_cast<size_t>(texWidth) * 4;
    const size_t offset = static_cast<size_t>(pendingX0) * 4;
    const size_t bytes = static_cast<size_t>(pendingX1 - pendingX0) * 4;
    for (int y = pendingY0; y < pendingY1; ++y) {
      const size_t at = static_cast<size_t>(y) * stride + offset;
      std::memcpy(dst + at, pixels.data() + at, bytes);
    }
    tex->MarkDirty(pendingX0, pendingY0, pendingX1 - pendingX0, pendingY1 - pendingY0);
    pendingX0 = pendingY0 = pendingX1 = pendingY1 = 0;
  }
  tex->Apply();
}

bool Masking::Merge() {
  if (!tex) {
    Log::Warning("Masking: Merge without a mask");
    return false;
  }
  core::RawImage* layer = bgImage.Get();
  std::shared_ptr<Texture2D> bottom = layer ? layer->texture : nullptr;
  if (!bottom) {
    Log::Warning("Masking: Merge skipped, the colour layer shows no texture");
    return false;
  }
  const size_t w = static_cast<size_t>(texWidth), h = static_cast<size_t>(texHeight);
  if (static_cast<size_t>(bottom->Width()) * static_cast<size_t>(bottom->Height()) < w * h) {
    Log::Warning("Masking: Merge skipped, the colour texture is smaller than the mask");
    return false;
  }
  // pixels equals tex but for strokes not yet uploaded; refilling from tex
  // drops those, then the composite goes into both, only where it changes
  // (and only that is marked for upload). Pixels pair by index, so the bottom
  // is walked with the mask's row length.
  uint8_t* top = WritableBytes(*tex);
  if (pendingX1 > pendingX0) {
    const size_t offset = static_cast<size_t>(pendingX0) * 4;
    const size_t bytes = static_cast<size_t>(pendingX1 - pendingX0) * 4;
    for (size_t y = static_cast<size_t>(pendingY0); y < static_cast<size_t>(pendingY1); ++y)
      std::memcpy(pixels.data() + y * w * 4 + offset, top + y * w * 4 + offset, bytes);
  }
  const uint8_t* under = bottom->RawData().data();
  size_t minX = w, maxX = 0, minY = h, maxY = 0;
  for (size_t y = 0; y < h; ++y) {
    const size_t at = y * w * 4;
    auto [first, last] = MergeRow(top + at, under + at, pixels.data() + at, w);
    if (first <= last) {
      minX = std::min(minX, first);
      maxX = std::max(maxX, last);
      minY = std::min(minY, y);
      maxY = y;
    }
  }
  pendingX0 = pendingY0 = pendingX1 = pendingY1 = 0;
  if (minX <= maxX && minY <= maxY)
    tex->MarkDirty(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX - minX + 1),
                   static_cast<int>(maxY - minY + 1));
  tex->Apply();
  return true;
}

std::shared_ptr<Texture2D> Masking::AlphaBlend(const std::shared_ptr<Texture2D>& aBottom,
                                               const std::shared_ptr<Texture2D>& aTop) {
  if (!aBottom || !aTop) {
    Log::Warning("Masking: AlphaBlend needs two textures");
    return nullptr;
  }
  const size_t count = static_cast<size_t>(aTop->Width()) * static_cast<size_t>(aTop->Height());
  if (static_cast<size_t>(aBottom->Width()) * static_cast<size_t>(aBottom->Height()) < count) {
    Log::Warning("Masking: AlphaBlend bottom texture has fewer pixels than the top");
    return nullptr;
  }
  auto out = std::make_shared<Texture2D>(aTop->Width(), aTop->Height());
  const uint8_t* t = aTop->RawData().data();
  const uint8_t* b = aBottom->RawData().data();
  uint8_t* r = out->MutableRawData().data();
  const size_t w = static_cast<size_t>(aTop->Width());
  for (size_t at = 0; at < count * 4; at += w * 4) ComposeRow(t + at, b + at, r + at, w);
  return out;
}

}  // namespace makeover
