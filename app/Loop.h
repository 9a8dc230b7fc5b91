#pragma once
// How the program's frames are run: a loop of its own on the desktop; on the
// web the browser calls each frame (a page must never block), and the
// program's end is reported to the page instead of returned.
#include <functional>

namespace app {

struct FrameLoop {
  // One step; false ends the run.
  std::function<bool()> frame;
  // After the last step: the exit status.
  std::function<int()> finish;
  // Frames at the fixed step (headless, scripted): on the web several of
  // them run per browser frame and the screen is drawn once after them.
  bool fixedStep = false;
  double stepSeconds = 1.0 / 60;
  // While true, fixed-step frames run no faster than real time (a script
  // waits for a driver whose touches and keys come in real time).
  std::function<bool()> keepRealTime;
  std::function<void()> present;
};

// A script in a window plays at wall-clock time on the desktop, at the fixed
// step in a page (whose frames the browser paces).
extern const bool kScriptsStepFixed;
// The desktop's window is sized to fit the display; a page's canvas is
// sized by the page.
extern const bool kFitWindowToDesktop;
// The browser calls each frame when it is due, so a frame must never wait or
// sleep; on the desktop the frame itself decides how long to wait.
extern const bool kHostPacesFrames;

// Desktop: returns the exit status. Web: never returns.
int RunFrames(FrameLoop loop);

}  // namespace app
