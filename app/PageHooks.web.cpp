// What the page (app/web/page.js) calls into the game.
#include <emscripten.h>

#include "core/platform/Input.h"

extern "C" {

// The browser's back gesture or button: the game's back key.
EMSCRIPTEN_KEEPALIVE void makeover_back() { core::Input::InjectBackKey(); }

}
