// The makeover program: parses the command line, starts the engine and runs
// the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Engine.h"
#include "core/util/Log.h"

namespace {

constexpr const char* kUsage =
    "usage: makeover [options]\n"
    "  --headless          run without a window or sound card\n"
    "  --size WxH          size of the screen in pixels (default 1080x1920)\n"
    "  --lang zh|en        language of the game (default: the system's)\n"
    "  --data-dir DIR      where progress and pictures are kept\n"
    "  --seed N            seed of the random numbers\n"
    "  --script FILE       play the commands of FILE\n"
    "  --host-log FILE     write every host command to FILE as JSON lines\n"
    "  --channel FILE      channel configuration the desktop host answers with\n"
    "  --frames N          stop after N frames\n"
    "  --help              show this text\n";

}  // namespace

int main(int argc, char** argv) {
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      frames = std::strtol(argv[++i], &end, 10);
      if (!end || *end || frames < 0) {
        std::fprintf(stderr, "makeover: --frames needs a whole number\n");
        return 2;
      }
      continue;
    }
    if (arg == "--headless") continue;
    if ((arg == "--size" || arg == "--lang" || arg == "--data-dir" || arg == "--seed" || arg == "--script" ||
         arg == "--host-log" || arg == "--channel") && i + 1 < argc) {
      ++i;
      continue;
    }
    std::fprintf(stderr, "makeover: unknown option %s (see --help)\n", argv[i]);
    return 2;
  }
  core::Engine engine;
  if (frames < 0) frames = 60;
  engine.RunFrames(static_cast<int>(frames));
  return 0;
}
