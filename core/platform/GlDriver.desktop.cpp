#include "core/platform/GlDriver.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace core {

// The GL driver (Mesa's EGL/GL libraries, the DRI driver and its LLVM) stays
// mapped for the life of the process, whatever unloads it: its threads and
// allocations live that long, and the leak checker at exit must still find
// its code and data where they were.
void PinGlDriver() {
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const char* n = info->dlpi_name;
        if (n && *n &&
            (std::strstr(n, "/dri/") || std::strstr(n, "libEGL") || std::strstr(n, "libGL") ||
             std::strstr(n, "libLLVM") || std::strstr(n, "libgallium") || std::strstr(n, "libglapi")))
          static_cast<std::vector<std::string>*>(out)->push_back(n);
        return 0;
      },
      &names);
  for (const auto& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
}  // namespace core
