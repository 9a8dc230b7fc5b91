#pragma once
// One cleaning task of the makeover scene: watches the mess layer the
// task's tool wipes off and, once enough of the mess is gone, hides the
// layer and reports the task's impact as completed, once.
#include <cstdint>
#include <vector>

#include "core/render/Texture2D.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/RawImage.h"

namespace makeover {

class Impact;

class CleaningTask : public core::Component {
 public:
  static void Describe(core::TypeBuilder<CleaningTask>& t);
  core::Ref<Impact> impact;         // reports the completion to the checklist
  core::Ref<core::RawImage> layer;  // the mess being wiped off
  float doneFraction = 0.9f;        // share of the mess that must be gone
  int checkEveryFrames = 6;         // a painted layer is measured at most this often

  bool done = false;

  void Update() override;
  // Share of the mess's first visible pixels that are now clear (0 without a mess).
  double ClearedFraction() const;
  // Whether `layer` is a mess whose task is done: hidden, its mask let go.
  // Nothing wipes it or sets it up again.
  static bool MessGone(const core::RawImage& layer);

 private:
  void TakeBaseline(const core::Texture2D& t);

  // The pixels (indices) that showed mess when the layer was first seen:
  // measuring walks only these, not the whole layer.
  std::vector<uint32_t> messAt;
  size_t messCount = 0;
  int baseWidth = 0, baseHeight = 0;
  const core::Texture2D* measured = nullptr;
  uint64_t measuredVersion = 0;
  uint64_t lastCheckFrame = 0;
  bool haveBaseline = false;
};

}  // namespace makeover
