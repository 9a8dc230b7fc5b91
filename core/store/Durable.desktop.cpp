#include "core/store/Durable.h"

namespace core {

const bool kFilesCopiedToBrowser = false;

// Written files are on disk already.
void KeepDataFolder() {}
void KeepCacheFolder() {}

}  // namespace core
