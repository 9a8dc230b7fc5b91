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

}  // namespace core
