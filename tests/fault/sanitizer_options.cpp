// SDL_image is built without frame pointers, so its frames show in leak
// stacks only with the slow unwinder; tests/lsan.supp names one of them.
// Only for this program: it draws nothing in-process, and the slow unwinder
// can deadlock inside the GL driver's shader compiler.
#include "support/SanitizerOptions.h"

extern "C" const char* __asan_default_options() { return MAKEOVER_ASAN_OPTIONS ":fast_unwind_on_malloc=0"; }
