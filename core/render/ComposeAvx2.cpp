// The composition kernel built for AVX2 (this file alone is compiled with
// -mavx2; Compose.cpp calls it only where the machine has AVX2).
#include "core/render/ComposeKernel.h"

namespace core::compose {

#if defined(MAKEOVER_AVX2) && defined(__AVX2__)
size_t ComposeRowAvx2(const uint8_t* t, const uint8_t* b, uint8_t* out, size_t x, size_t n) {
  return Kernel<Avx2>::ComposeRow(t, b, out, x, n);
}

size_t MergeRowAvx2(uint8_t* t, const uint8_t* b, uint8_t* copy, size_t x, size_t n, size_t& first, size_t& last) {
  return Kernel<Avx2>::MergeRow(t, b, copy, x, n, first, last);
}
#endif

}  // namespace core::compose
