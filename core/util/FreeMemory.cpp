#include "core/util/FreeMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace core {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // Returns whole free pages anywhere in the heap, not just at its top.
  malloc_trim(0);
#endif
}

void GiveLargeBlocksTheirOwnPages() {
#if defined(__GLIBC__)
  static const bool mapped = mallopt(M_MMAP_THRESHOLD, 512 << 10) == 1;
  (void)mapped;
#endif
}

}  // namespace core
