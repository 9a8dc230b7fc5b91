#pragma once
// The component types of every folder library a program links, base folders
// first, as app/main.cpp adds them. The build defines MAKEOVER_WITH_<FOLDER>
// for each folder it links (tests/CMakeLists.txt, fuzz/CMakeLists.txt).
#include "core/data/Registry.h"
#ifdef MAKEOVER_WITH_HOST
#include "host/Setup.h"
#endif
#ifdef MAKEOVER_WITH_MAKER
#include "maker/Setup.h"
#endif
#ifdef MAKEOVER_WITH_SERVICES
#include "services/Setup.h"
#endif
#ifdef MAKEOVER_WITH_SHELL
#include "shell/Setup.h"
#endif
#ifdef MAKEOVER_WITH_MAKEOVER
#include "makeover/Setup.h"
#endif
#ifdef MAKEOVER_WITH_FRONTEND
#include "frontend/Setup.h"
#endif

namespace support {

inline void RegisterLinkedFolders([[maybe_unused]] core::TypeRegistry& types) {
#ifdef MAKEOVER_WITH_HOST
  host::Register(types);
#endif
#ifdef MAKEOVER_WITH_MAKER
  maker::Register(types);
#endif
#ifdef MAKEOVER_WITH_SERVICES
  services::Register(types);
#endif
#ifdef MAKEOVER_WITH_SHELL
  shell::Register(types);
#endif
#ifdef MAKEOVER_WITH_MAKEOVER
  makeover::Register(types);
#endif
#ifdef MAKEOVER_WITH_FRONTEND
  frontend::Register(types);
#endif
}

}  // namespace support
