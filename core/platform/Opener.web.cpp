#include "core/platform/Opener.h"

#include <emscripten.h>

#include "core/util/Log.h"

namespace core {
namespace {

// A new tab that cannot reach back into the game's page; only http and https
// (a mailto: is refused here). With noopener the browser returns null even
// when the tab opened, so there is nothing to check afterwards.
EM_JS(int, makeover_open_tab, (const char* address), {
  var url = UTF8ToString(address);
  var scheme = url.slice(0, 8).toLowerCase();
  if (scheme.indexOf("http://") !== 0 && scheme.indexOf("https://") !== 0) return 0;
  window.open(url, "_blank", "noopener,noreferrer");
  return 1;
});

}  // namespace

bool OpenInBrowser(const std::string& url) {
  if (!makeover_open_tab(url.c_str())) {
    Log::Warning("OpenURL: the browser opens only http and https addresses");
    return false;
  }
  return true;
}

}  // namespace core
