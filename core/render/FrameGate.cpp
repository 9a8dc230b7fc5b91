#include "core/render/FrameGate.h"

#include <cstring>

#include "core/render/Texture2D.h"

namespace core {

void FrameGate::Describe(const DrawList& list, std::vector<Batch>& out) {
  out.clear();
  out.reserve(list.batches.size());
  for (const DrawBatch& b : list.batches) {
    if (b.indexCount == 0) continue;
    const Texture2D* t = b.texture;
    out.push_back({t, t ? t->Version() : 0, t ? static_cast<int>(t->filterMode) : 0, b.clip.has_value(),
                   b.clip.value_or(Rect{}), b.firstIndex, b.indexCount});
  }
}

bool FrameGate::Changed(const DrawList& list) const {
  if (!known_ || list.vertices.size() != vertices_.size() || list.indices.size() != indices_.size()) return true;
  // Byte compares: a vertex is plain floats and bytes without padding.
  static_assert(sizeof(DrawVertex) == sizeof(Vector2) * 2 + sizeof(Color32));
  if (!list.vertices.empty() &&
      std::memcmp(list.vertices.data(), vertices_.data(), vertices_.size() * sizeof(DrawVertex)) != 0)
    return true;
  if (!list.indices.empty() && std::memcmp(list.indices.data(), indices_.data(), indices_.size() * sizeof(int)) != 0)
    return true;
  Describe(list, scratch_);
  return scratch_ != batches_;
}

void FrameGate::Remember(const DrawList& list) {
  vertices_ = list.vertices;
  indices_ = list.indices;
  Describe(list, batches_);
  known_ = true;
}

}  // namespace core
