#include "core/store/Durable.h"

#include <emscripten.h>

namespace core {

const bool kFilesCopiedToBrowser = true;

namespace {

// The page (app/web/page.js) owns the copy: one at a time, another after it
// when more was saved meanwhile, and a retry after a failure.
EM_JS(void, makeover_keep_data, (), {
  if (Module.keepData) Module.keepData();
});

EM_JS(void, makeover_keep_art, (), {
  if (Module.keepArt) Module.keepArt();
});

}  // namespace

void KeepDataFolder() { makeover_keep_data(); }
void KeepCacheFolder() { makeover_keep_art(); }

}  // namespace core
