// A bare SDL program: opens the game's 1080x1920 screen, presents one frame
// and exits. The baseline of the game's start-up and memory figures.
//
//   bare_sdl [--headless] [--wait]
//
// --wait: after the frame, prints "ready" and waits for events until the
// window closes or SIGTERM (the baseline of idle CPU).
#include <cstdio>
#include <cstring>

#include "bare/BareScreen.h"

int main(int argc, char** argv) {
  bool headless = false, wait = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    else if (std::strcmp(argv[i], "--wait") == 0) wait = true;
    else {
      std::fprintf(stderr, "usage: bare_sdl [--headless] [--wait]\n");
      return 2;
    }
  }
  bench::BareScreen screen(headless, 1080, 1920);
  if (!screen.Ok()) {
    std::fprintf(stderr, "bare_sdl: cannot open the screen: %s\n", SDL_GetError());
    return 1;
  }
  screen.Present();
  if (wait) {
    std::puts("ready");
    std::fflush(stdout);
    // SDL turns SIGTERM into SDL_QUIT.
    SDL_Event e;
    while (SDL_WaitEvent(&e))
      if (e.type == SDL_QUIT) break;
  }
  return 0;
}
