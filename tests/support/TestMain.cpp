// The main of every test program: headless video, silent audio and quiet
// logs unless the caller's environment says otherwise, whether the tests run
// through ./test, ctest or by hand.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MAKEOVER_LOG", "warning", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
