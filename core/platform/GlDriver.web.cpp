#include "core/platform/GlDriver.h"

namespace core {

// WebGL is the browser's; nothing is loaded or unloaded.
void PinGlDriver() {}

}  // namespace core
