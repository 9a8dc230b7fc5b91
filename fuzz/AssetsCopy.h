#pragma once
// A private copy of the game's assets for the data-file targets: the input
// is written into it as one more file, so it can nest the real templates
// (and itself) like any shipped file.
#include <filesystem>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/data/DataFile.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"

namespace fuzz {

inline const std::filesystem::path& AssetsCopy() {
  static const std::filesystem::path root = [] {
    std::filesystem::path dst = ScratchDir() / "assets";
    std::filesystem::copy(MAKEOVER_SOURCE_DIR "/assets", dst, std::filesystem::copy_options::recursive);
    core::Resources::SetRoot(dst);
    return dst;
  }();
  return root;
}

inline size_t LiveRoots() {
  size_t n = 0;
  for (core::Scene* scene : {&core::Scenes::Active(), &core::Scenes::Survivors()})
    for (auto& r : scene->Roots())
      if (!r->IsDestroyed()) ++n;
  return n;
}

// Destroys everything and runs the frame that frees it.
inline void ClearScenes(core::Engine& engine) {
  for (core::Scene* scene : {&core::Scenes::Active(), &core::Scenes::Survivors()})
    for (auto& r : scene->Roots()) core::SceneObject::Destroy(r.get());
  engine.Frame();
}

}  // namespace fuzz
