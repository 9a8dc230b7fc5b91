#include "app/Loop.h"

namespace app {

const bool kScriptsStepFixed = false;
const bool kFitWindowToDesktop = true;
const bool kHostPacesFrames = false;

int RunFrames(FrameLoop loop) {
  // A window's frame waits for itself (main's frame); headless frames run
  // as fast as they can: nobody outside drives a headless run.
  while (loop.frame()) {
  }
  return loop.finish();
}

}  // namespace app
