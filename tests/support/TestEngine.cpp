// Built into each test program with MAKEOVER_TEST_WITH_<FOLDER> for every
// folder library it links (tests/CMakeLists.txt).
#include "support/TestEngine.h"

#ifdef MAKEOVER_TEST_WITH_HOST
#include "host/Setup.h"
#endif
#ifdef MAKEOVER_TEST_WITH_MAKER
#include "maker/Setup.h"
#endif
#ifdef MAKEOVER_TEST_WITH_SERVICES
#include "services/Setup.h"
#endif
#ifdef MAKEOVER_TEST_WITH_SHELL
#include "shell/Setup.h"
#endif
#ifdef MAKEOVER_TEST_WITH_MAKEOVER
#include "makeover/Setup.h"
#endif
#ifdef MAKEOVER_TEST_WITH_FRONTEND
#include "frontend/Setup.h"
#endif

namespace support {

TestEngine::TestEngine() {
#ifdef MAKEOVER_TEST_WITH_HOST
  host::Register(Types());
#endif
#ifdef MAKEOVER_TEST_WITH_MAKER
  maker::Register(Types());
#endif
#ifdef MAKEOVER_TEST_WITH_SERVICES
  services::Register(Types());
#endif
#ifdef MAKEOVER_TEST_WITH_SHELL
  shell::Register(Types());
#endif
#ifdef MAKEOVER_TEST_WITH_MAKEOVER
  makeover::Register(Types());
#endif
#ifdef MAKEOVER_TEST_WITH_FRONTEND
  frontend::Register(Types());
#endif
}

}  // namespace support
