// The makeover program: reads the command line, opens the screen (a window,
// or an offscreen one when headless), loads the scene list and the first
// scene, and runs frames until the player closes the window, the script ends
// or --frames is reached.
//
// Exit status: 0 clean end, 1 a script expectation failed, 2 bad usage or a
// file that cannot be loaded.
#include <chrono>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/Loop.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "app/Reset.h"
#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/audio/Audio.h"
#include "core/data/DataFile.h"
#include "core/platform/Device.h"
#include "core/platform/SdlPlatform.h"
#include "core/scene/Scene.h"
#include "core/script/Hooks.h"
#include "core/script/Script.h"
#include "core/store/DataFolder.h"
#include "core/time/Time.h"
#include "core/ui/EventSystem.h"
#include "core/util/Log.h"
#include "core/util/Random.h"
#include "frontend/Setup.h"
#include "host/DesktopHost.h"
#include "host/Setup.h"
#include "makeover/Setup.h"
#include "maker/Setup.h"
#include "services/Setup.h"
#include "shell/Setup.h"
#ifdef MAKEOVER_DEMO
#include "support/demo/DemoPanel.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: makeover [options]\n"
    "  --headless          run without a window or sound card; frames advance by a fixed step\n"
    "  --size WxH          size of the screen in pixels (default 1080x1920)\n"
    "  --lang zh|en        language of the game (default: the system's)\n"
    "  --data-dir DIR      where progress and pictures are kept\n"
    "  --seed N            seed of the random numbers\n"
    "  --script FILE       play the commands of FILE (see docs/scripting.md)\n"
    "  --host-log FILE     write every host command to FILE as JSON lines\n"
    "  --channel FILE      channel configuration the desktop host answers with\n"
    "  --frames N          stop after N frames\n"
    "  --scene NAME        start in that scene instead of the first of the list\n"
    "  --promo-server URL  base address (http or https) of the cross-promotion server\n"
    "  --lucky-bags        the desktop host starts the lucky-bag events now and then\n"
    "  --consent yes|no    store this answer to the advertising consent dialog before the\n"
    "                      first scene, so the dialog is not shown (scripts that are not about it)\n"
    "  --record FILE       write what the player does as a script; replay it with --script FILE\n"
    "  --host-socket PATH  a host program listening on this local socket answers instead of the\n"
    "                      desktop host (docs/host-protocol.md)\n"
    "  --reset             clear the progress in the data folder, after asking on the terminal\n"
    "  --frame-times FILE  write how long every frame took to FILE, one line a frame: when it\n"
    "                      began (seconds), milliseconds, and the scene active at its end\n"
    "  --help              show this text\n"
    "\n"
    "Where things live (DATA is --data-dir, else $XDG_DATA_HOME/makeover, else\n"
    "~/.local/share/makeover):\n"
    "  progress    DATA/prefs.json: coins, stamina, sign-in, unlocks, skins, settings\n"
    "  pictures    DATA/MyTovik.png and DATA/Screenshot.png (the last saved makeovers);\n"
    "              DATA/gallery/ keeps every one (at most 200) and DATA/gallery/thumbs/\n"
    "              their small copies\n"
    "  logs        DATA/events.log (screen events; at 1 MiB it becomes events.log.1 and\n"
    "              a new one starts); diagnostics go to standard error, more or fewer\n"
    "              with MAKEOVER_LOG=debug|info|warning|error|off\n"
    "  caches      $XDG_CACHE_HOME/makeover/art (else ~/.cache/makeover/art): the art as\n"
    "              drawn, so later starts need not draw it again; safe to delete\n";

// Where things live now, after the usage text.
void PrintPlaces() {
  std::printf("\nHere DATA is %s\nand the game's assets are in %s\n", core::DataFolder::Resolve().c_str(),
              core::Resources::Root().c_str());
}

// Scripted and headless runs repeat exactly unless a seed is given.
constexpr uint64_t kDefaultSeed = 1;

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage(const std::string& message) {
  std::fprintf(stderr, "makeover: %s (see --help)\n", message.c_str());
  return 2;
}

// --frame-times: for each frame, when it began (real seconds since the
// first), how long it took (ms) and the scene active at its end, written as
// they come, so the benchmarks can find the worst frame of a scene switch.
class FrameTimes {
 public:
  bool Open(const std::filesystem::path& file) { return (out_ = std::fopen(file.c_str(), "w")) != nullptr; }
  ~FrameTimes() { Close(); }
  // At the run's end: a page's main never returns, so the destructor
  // would not write the last lines out.
  void Close() {
    if (out_) std::fclose(out_);
    out_ = nullptr;
  }
  void Frame(core::Engine& engine, double realSeconds) {
    if (!out_) return engine.Frame(realSeconds);
    auto start = std::chrono::steady_clock::now();
    if (frames_++ == 0) first_ = start;
    engine.Frame(realSeconds);
    std::chrono::duration<double> at = start - first_;
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::fprintf(out_, "%.4f %.3f %s\n", at.count(), took.count(), core::Scenes::Active().name.c_str());
  }

 private:
  std::FILE* out_ = nullptr;
  long frames_ = 0;
  std::chrono::steady_clock::time_point first_;
};

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  if (auto problem = app::ParseOptions(argc, argv, options)) {
    if (*problem == "help") {
      std::fputs(kUsage, stdout);
      core::Engine engine;  // the data folder override is the engine's
      if (!options.dataDir.empty()) core::DataFolder::SetOverride(options.dataDir);
      PrintPlaces();
      return 0;
    }
    return Usage(*problem);
  }

  // A malformed script stops the run before anything opens.
  std::unique_ptr<core::ScriptRunner> runner;
  core::Script script;
  if (!options.script.empty()) {
    std::string error;
    if (!core::Script::Load(options.script, script, error)) {
      std::fprintf(stderr, "makeover: %s\n", error.c_str());
      return 2;
    }
  }

  FrameTimes frameTimes;
  if (!options.frameTimes.empty() && !frameTimes.Open(options.frameTimes)) {
    std::fprintf(stderr, "makeover: cannot write %s\n", options.frameTimes.c_str());
    return 2;
  }

  if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The engine owns the run's clock, input, store, sound and random numbers.
  core::Engine engine;
  if (!options.language.empty()) core::Device::SetLanguageOverride(options.language);
  if (!options.dataDir.empty()) core::DataFolder::SetOverride(options.dataDir);
  if (options.reset) return app::RunReset();
  if (options.hasSeed) core::Random::Seed(options.seed);
  else if (options.headless || !options.script.empty() || !options.record.empty()) core::Random::Seed(kDefaultSeed);
  app::Recording recording;
  if (std::string why; !recording.Prepare(options, why)) {
    std::fprintf(stderr, "makeover: %s\n", why.c_str());
    return 2;
  }
  // Each folder's component types, in layer order (the engine has its own).
  host::Register(engine.Types());
  maker::Register(engine.Types());
  services::Register(engine.Types());
  shell::Register(engine.Types());
  makeover::Register(engine.Types());
  frontend::Register(engine.Types());
#ifdef MAKEOVER_DEMO
  demo::Register(engine.Types());  // the data format's demo scene, for the script tests
#endif

  // Headless runs step the fixed step; a page playing a script does the same
  // (it shows the screen, but the script's frames must not wait for it).
  const bool fixedStep = options.headless || (!options.script.empty() && app::kScriptsStepFixed);
  core::PlatformOptions screen;
  screen.headless = options.headless;
  screen.drawOnDemand = fixedStep;
  screen.fitToDesktop = app::kFitWindowToDesktop;
  screen.width = options.width;
  screen.height = options.height;
  auto platform = core::SdlPlatform::Create(screen);
  if (!platform) {
    std::fprintf(stderr, "makeover: cannot open the screen%s\n", options.headless ? "" : " (try --headless)");
    return 2;
  }
  core::SdlPlatform* sdl = platform.get();
  engine.SetPlatform(std::move(platform));
  engine.AddSystem<core::EventSystem>();
  core::Audio::Open();  // fails softly: the game goes on silent

  // Each folder's start, in layer order, with the options it needs.
  std::string error;
  host::ProgramHostOptions hostOptions;
  hostOptions.channelFile = options.channel;
  hostOptions.hostLog = options.hostLog;
  hostOptions.hostSocket = options.hostSocket;
  hostOptions.scripted = !options.script.empty();
  hostOptions.luckyBagOperations = options.luckyBags;
  hostOptions.quit = [sdl] { sdl->RequestQuit(); };
  if (!host::Start(hostOptions, error)) {
    std::fprintf(stderr, "makeover: %s\n", error.c_str());
    return 2;
  }
  maker::Start({.consent = options.consent, .promoServer = options.promoServer});

  // The scene list, and the scene at position 0 (or --scene) to start with.
  if (!core::SceneFiles::LoadSceneList("scenes/list", &error)) {
    std::fprintf(stderr, "makeover: %s\n", error.c_str());
    return 2;
  }
  std::string start = options.startScene.empty() ? core::Scenes::SceneList().front() : options.startScene;
  if (!core::SceneFiles::Preload(start, &error)) {
    std::fprintf(stderr, "makeover: %s\n", error.c_str());
    return 2;
  }
  bool startFailed = false;
  core::Scenes::SetProvider([&](std::string_view name, core::Scene& into) {
    bool ok = core::SceneFiles::Build(name, into, &error);
    if (!ok && core::Time::FrameCount() <= 1) startFailed = true;
    return ok;
  });
  core::Scenes::SetChecker([](std::string_view name) { return core::SceneFiles::Preload(name); });
  core::Scenes::SetPreparer([](std::string_view name) { return core::SceneFiles::Prepare(name); });
  core::Scenes::LoadScene(start);
  // The first frame puts the start scene in place; scripts begin after it.
  frameTimes.Frame(engine, engine.fixedStep);
  long frames = 1;
  if (startFailed) {
    std::fprintf(stderr, "makeover: %s\n", error.c_str());
    return 2;
  }

  // At a player's pace a switch is spread over frames, the old scene on
  // screen (the first scene is in place at once: there is none before it).
  engine.spreadSceneLoads = !fixedStep;
  recording.Start(*sdl);
  if (!options.script.empty()) {
    core::ScriptEnvironment env;
    env.screenshot = [sdl](const std::filesystem::path& file) { return sdl->SaveScreenshot(file); };
    env.finishWrites = [sdl](double seconds) { return sdl->FinishScreenshots(seconds); };
    runner = std::make_unique<core::ScriptRunner>(std::move(script), env);
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrameTime = std::chrono::microseconds(16'667);
  constexpr double kIdleTick = 0.1;      // longest wait of an unchanged screen
  constexpr double kLongestFrame = 0.3;  // game seconds a frame may take at most
  auto last = Clock::now();
  app::FrameLoop loop;
  loop.fixedStep = fixedStep;
  loop.stepSeconds = engine.fixedStep;
  loop.keepRealTime = [&runner] { return runner && runner->WaitsForOutside(); };
  loop.frame = [&]() -> bool {
    if (g_stop) return false;
    if (runner && runner->Step() != core::ScriptRunner::Status::Running) return false;
    if (options.frames >= 0 && frames >= options.frames) return false;
    if (sdl->QuitRequested()) return false;
    if (fixedStep) {
      frameTimes.Frame(engine, engine.fixedStep);
    } else {
      // Wall-clock frames; a long stall (a debugger, a dragged window)
      // counts as a short one so the game does not jump. The limit sits
      // well above an idle wait, which a loaded machine may oversleep: an
      // unchanged screen's wait is real time passing, not a stall.
      auto now = Clock::now();
      double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      const uint64_t built = engine.ScenesBuilt();
      frameTimes.Frame(engine, std::min(dt, kLongestFrame));
      // In a page the browser calls the next frame when it is due: a frame
      // there must never block.
      if (!app::kHostPacesFrames) {
        auto spent = Clock::now() - now;
        // A frame that showed nothing new, with nothing due soon: sleep until
        // input or the next timer instead of spinning. Updates still run now
        // and then, as timers of their own may be counting.
        double idle = std::min({engine.SecondsUntilDue(), runner ? runner->SecondsUntilDue() : kIdleTick, kIdleTick});
        // A frame that put a new scene in place drew nothing: the next one
        // shows it at once; one that drew nothing while a switch gets its
        // scene ready goes on with it (its slice waited for the workers).
        const bool goOn = engine.ScenesBuilt() != built || (engine.Switching() && !sdl->Presented());
        if (!goOn && !sdl->Presented() && idle > std::chrono::duration<double>(kFrameTime).count())
          sdl->WaitForEvents(idle - std::chrono::duration<double>(spent).count());
        else if (!goOn && spent < kFrameTime)
          std::this_thread::sleep_for(kFrameTime - spent);
      }
    }
    ++frames;
    return true;
  };
  loop.present = [sdl] { sdl->Present(); };
  loop.finish = [&]() -> int {
    int status = 0;
    if (runner && runner->Current() == core::ScriptRunner::Status::Failed) {
      std::fprintf(stderr, "makeover: %s\n", runner->Message().c_str());
      status = 1;
    }
    recording.Finish(*sdl);
    sdl->FinishScreenshots();
    frameTimes.Close();
    core::Audio::LeaveForExit();
    return status;
  };
  return app::RunFrames(std::move(loop));
}
