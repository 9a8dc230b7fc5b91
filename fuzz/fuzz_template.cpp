// Template files (assets/UI/*.json): any text either builds a whole copy or
// fails leaving nothing alive; two copies of one template are independent;
// built objects survive a frame and go cleanly.
// fuzz-dict: json.dict
// fuzz-libs: core
#include <string>

#include "AssetsCopy.h"
#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/scene/SceneObject.h"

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
  fuzz::WriteFile(fuzz::AssetsCopy() / "UI" / "Fuzz.json", data, size);
  core::Templates::ClearCache();

  const size_t before = fuzz::LiveRoots();
  core::SceneObject* parent = core::SceneObject::Create("Parent");
  std::string error;
  core::SceneObject* first = core::Templates::Instantiate("UI/Fuzz", parent, &error);
  if (!first) {
    FUZZ_CHECK(!error.empty(), "a failed build says why");
    for (auto& child : parent->Children())
      FUZZ_CHECK(child->IsDestroyed(), "a failed build leaves nothing under the parent");
    engine.Frame();
    FUZZ_CHECK(fuzz::LiveRoots() == before + 1, "a failed build leaves no root behind");
  } else {
    // Once read, the second copy comes from the parsed file and must build too.
    core::SceneObject* second = core::Templates::Instantiate("UI/Fuzz", nullptr, &error);
    FUZZ_CHECK(second && second != first, "a template that built once builds again");
    engine.Frame();
  }
  fuzz::ClearScenes(engine);
  return 0;
}
