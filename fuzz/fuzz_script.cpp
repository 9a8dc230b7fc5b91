// The script language (docs/scripting.md): any text parses or gives a
// "NAME:LINE: why" message; a parsed script runs for a bounded number of
// frames without a crash, then the game reads the (possibly moved) clock as
// its date logic does.
// fuzz-libs: core
#include <string>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/script/Script.h"
#include "core/store/DataFolder.h"
#include "core/time/Time.h"
#include "core/ui/EventSystem.h"

namespace {

constexpr int kMaxFrames = 200;

core::Engine& TheEngine() {
  static core::Engine* engine = [] {
    auto* e = new core::Engine();  // lives for the whole process
    e->AddSystem<core::EventSystem>();
    core::DataFolder::SetOverride(fuzz::ScratchDir() / "data");
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  TheEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::Engine& engine = TheEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  core::Script script;
  std::string error;
  if (!core::Script::Parse(text, "fuzz.txt", script, error)) {
    FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0, "a parse error names the file and line");
    return 0;
  }
  int last = 0;
  for (const core::ScriptLine& line : script.lines) {
    FUZZ_CHECK(!line.words.empty(), "a kept line has a command");
    FUZZ_CHECK(line.number > last, "lines in file order");
    last = line.number;
  }

  // A small scene for targets to find.
  core::SceneObject* canvas = core::SceneObject::Create("Canvas");
  core::SceneObject::Create("Button", canvas);

  core::ScriptEnvironment env;
  env.print = [](std::string_view) {};
  core::ScriptRunner runner(std::move(script), env);
  for (int frame = 0; frame < kMaxFrames; ++frame) {
    if (runner.Step() != core::ScriptRunner::Status::Running) break;
    engine.Frame();
  }
  if (runner.Current() == core::ScriptRunner::Status::Failed)
    FUZZ_CHECK(!runner.Message().empty(), "a failure says what it saw");

  (void)core::Time::LocalNow();
  core::Time::ShiftClock(-core::Time::ClockShift());
  for (core::Scene* scene : {&core::Scenes::Active(), &core::Scenes::Survivors()})
    for (auto& r : scene->Roots()) core::SceneObject::Destroy(r.get());
  engine.Frame();
  return 0;
}
