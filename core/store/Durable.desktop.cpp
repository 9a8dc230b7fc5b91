#include "core/store/Durable.h"

namespace core {

// Written files are on disk already.
void KeepDataFolder() {}

}  // namespace core
