// Built into each test program with MAKEOVER_WITH_<FOLDER> for every folder
// library it links (tests/CMakeLists.txt).
#include "support/TestEngine.h"

#include "support/LinkedFolders.h"

namespace support {

TestEngine::TestEngine() { RegisterLinkedFolders(Types()); }

}  // namespace support
