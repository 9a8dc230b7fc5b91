#include "app/Loop.h"

#include <emscripten.h>

#include <chrono>

namespace app {

const bool kScriptsStepFixed = true;
const bool kFitWindowToDesktop = false;
const bool kHostPacesFrames = true;
namespace {

// The page's hook (app/web/page.js) hears how the run ended.
EM_JS(void, makeover_ended, (int status), {
  if (Module.onGameEnd) Module.onGameEnd(status);
});

FrameLoop* g_loop = nullptr;

void OneBrowserFrame() {
  FrameLoop& loop = *g_loop;
  bool more = true;
  if (loop.fixedStep) {
    // Scripted play: as many fixed steps as fit in a browser frame's share,
    // then one picture of where they got to.
    using Clock = std::chrono::steady_clock;
    auto until = Clock::now() + std::chrono::milliseconds(25);
    do more = loop.frame();
    while (more && Clock::now() < until);
    // Also after the last step: the page keeps showing where the run ended.
    if (loop.present) loop.present();
  } else {
    more = loop.frame();
  }
  if (more) return;
  emscripten_cancel_main_loop();
  makeover_ended(loop.finish());
}

}  // namespace

int RunFrames(FrameLoop loop) {
  // The browser calls the frames from now on; main's stack stays as it is
  // (the simulated infinite loop does not unwind it), so what the frames
  // refer to lives on.
  static FrameLoop kept;
  kept = std::move(loop);
  g_loop = &kept;
  emscripten_set_main_loop(&OneBrowserFrame, 0, 1);
  return 0;  // not reached
}

}  // namespace app
