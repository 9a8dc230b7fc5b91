#include "app/Loop.h"

#include <chrono>
#include <thread>

namespace app {

const bool kScriptsStepFixed = false;
const bool kFitWindowToDesktop = true;
const bool kHostPacesFrames = false;

int RunFrames(FrameLoop loop) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrameTime = std::chrono::microseconds(16'667);
  for (;;) {
    auto start = Clock::now();
    if (!loop.frame()) break;
    if (!loop.paced) continue;
    auto spent = Clock::now() - start;
    if (spent < kFrameTime) std::this_thread::sleep_for(kFrameTime - spent);
  }
  return loop.finish();
}

}  // namespace app
