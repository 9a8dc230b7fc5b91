// What the page (app/web/page.js) calls into the game.
#include <emscripten.h>

#include <string_view>

#include "core/platform/Input.h"
#include "core/script/Script.h"
#include "host/PageHost.h"

extern "C" {

// The browser's back gesture or button: the game's back key.
EMSCRIPTEN_KEEPALIVE void makeover_back() { core::Input::InjectBackKey(); }

// A driver of the page (tools/web/play.py) has done what a script's
// `outside ACTION` line asked.
EMSCRIPTEN_KEEPALIVE void makeover_outside_done(const char* action) {
  if (action) core::ScriptRunner::OutsideDone(std::string_view(action).substr(0, 64));
}

// A line from the page's own host (app/web/page.js: makeoverHost.answer,
// .quit, .sendLine).
EMSCRIPTEN_KEEPALIVE void makeover_host_line(const char* line) {
  if (line) host::TakePageHostLine(line);
}

}
