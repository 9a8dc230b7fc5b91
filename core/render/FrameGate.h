#pragma once
// Whether a frame would show anything the last drawn one did not: the same
// triangles, batches, clips, textures and texture contents give the same
// pixels, so such a frame need not be drawn or presented.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/render/DrawList.h"

namespace core {

class FrameGate {
 public:
  // True when `list` differs from the frame last remembered (or none is).
  bool Changed(const DrawList& list) const;
  // How many of `list`'s batches, from the first, draw exactly what the
  // remembered frame's first ones did (0 when none is remembered): pixels
  // they leave are the same as then.
  size_t SameBatchesAtStart(const DrawList& list) const;
  // `list` is what the screen shows now.
  void Remember(const DrawList& list);
  // The screen's content is unknown (a new target, an exposed window):
  // the next frame is drawn whatever it holds.
  void Forget() { known_ = false; }

 private:
  struct Batch {
    const Texture2D* texture;
    uint64_t version;
    int filter;
    bool clipped;
    Rect clip;
    uint32_t firstIndex, indexCount;
    bool backdrop;
    bool operator==(const Batch&) const = default;
  };
  static void Describe(const DrawList& list, std::vector<Batch>& out);

  bool known_ = false;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<Batch> batches_;
  mutable std::vector<Batch> scratch_;
};

}  // namespace core
