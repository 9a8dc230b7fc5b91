// Scene files (assets/scenes/*.json) and the scene list: any text builds the
// whole scene or fails leaving nothing alive; a list is taken whole or not
// at all.
// fuzz-dict: json.dict
// fuzz-libs: core
#include <string>
#include <vector>

#include "AssetsCopy.h"
#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  // Never destroyed: objects that outlive an input must not meet static
  // destructors at exit.
  [[maybe_unused]] static core::Engine* engine = new core::Engine();
  fuzz::AssetsCopy();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::Engine& engine = core::Engine::Get();
  const auto folder = fuzz::AssetsCopy() / "scenes";
  fuzz::WriteFile(folder / "Fuzz.json", data, size);
  fuzz::WriteFile(folder / "FuzzList.json", data, size);
  core::Templates::ClearCache();

  const std::vector<std::string> oldList = {"Old"};
  core::Scenes::SetSceneList(oldList);
  if (core::SceneFiles::LoadSceneList("scenes/FuzzList")) {
    for (const std::string& name : core::Scenes::SceneList())
      FUZZ_CHECK(core::SceneFiles::ValidName(name), "listed names are plain file names");
  } else {
    FUZZ_CHECK(core::Scenes::SceneList() == oldList, "a broken list changes nothing");
  }

  const size_t before = fuzz::LiveRoots();
  std::string error;
  if (!core::SceneFiles::Build("Fuzz", core::Scenes::Active(), &error)) {
    FUZZ_CHECK(!error.empty(), "a failed build says why");
    FUZZ_CHECK(fuzz::LiveRoots() == before, "a failed build leaves nothing alive");
  }
  engine.Frame();
  fuzz::ClearScenes(engine);
  return 0;
}
