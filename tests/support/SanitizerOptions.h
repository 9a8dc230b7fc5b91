#pragma once
// The ASan options of every program of the sanitizer build.
//
// intercept_tls_get_addr=0: GCC 12's runtime records the dynamic TLS block
// of the GL driver's LLVM (libLLVM-15, loaded with the driver) with a wrong
// range on Debian 12's glibc ("DTLS 16 at 0x21d5-0x18000032d7" with
// LSAN_OPTIONS=log_threads=1), and the leak check at exit then faults while
// scanning it ("Tracer caught signal 11"). Stacks, static TLS, globals and
// the heap are still scanned.
#define MAKEOVER_ASAN_OPTIONS "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
