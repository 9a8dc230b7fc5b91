#include "app/Loop.h"

#include <emscripten.h>

#include <algorithm>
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
// A browser frame that came late (a tab in the background) does not make up
// for more than this.
constexpr double kLongestOwed = 0.25;
// A scripted page's fixed steps per browser frame, by time: each picture
// costs about as much as a few dozen steps, and nobody waits to see them.
constexpr auto kScriptedShare = std::chrono::milliseconds(100);

void OneBrowserFrame() {
  FrameLoop& loop = *g_loop;
  bool more = true;
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last = Clock::now();
  static double owed = 0;  // real seconds not yet run as game time
  auto now = Clock::now();
  double since = std::min(std::chrono::duration<double>(now - last).count(), kLongestOwed);
  last = now;
  auto realTime = [&loop] { return loop.keepRealTime && loop.keepRealTime(); };
  if (loop.fixedStep && realTime()) {
    // The driver's finger moves in real time: game time goes at its pace,
    // as in a window, so a wait means the same as it would there.
    owed += since;
    while (more && owed >= loop.stepSeconds) {
      more = loop.frame();
      owed -= loop.stepSeconds;
    }
    if (loop.present) loop.present();
  } else if (loop.fixedStep) {
    // Scripted play: as many fixed steps as fit in a browser frame's share,
    // then one picture of where they got to.
    owed = 0;
    auto until = now + kScriptedShare;
    do more = loop.frame();
    while (more && Clock::now() < until && !realTime());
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
