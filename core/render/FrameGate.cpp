/*
 * Keeps a copy of the last remembered frame's geometry and a flat description of its batches, and
 * compares new draw lists with it. Changed answers for the whole frame, SameBatchesAtStart for the
 * leading batches. Remember replaces the copy; until it is called, and again after Forget, a list
 * counts as changed with no batch the same.
 */
#include "core/render/FrameGate.h"

#include <cstring>

#include "core/render/Texture2D.h"

namespace core {

void FrameGate::Describe(const DrawList& list, std::vector<Batch>& out) {
  out.clear();
  out.reserve(list.batches.size());
  for (const DrawBatch& b : list.batches) {
    // An empty batch draws nothing, so it is left out: two lists that differ just in such batches
    // compare equal.
    if (b.indexCount == 0) continue;
    const Texture2D* t = b.texture;
    out.push_back({t, t ? t->Version() : 0, t ? static_cast<int>(t->filterMode) : 0, b.clip.has_value(),
                   b.clip.value_or(Rect{}), b.firstIndex, b.indexCount, b.backdrop});
  }
}

bool FrameGate::Changed(const DrawList& list) const {
  if (!known_ || list.vertices.size() != vertices_.size() || list.indices.size() != indices_.size()) return true;
  // Byte compares: a vertex is plain floats and bytes without padding.
  static_assert(sizeof(DrawVertex) == sizeof(Vector2) * 2 + sizeof(Color32));
  // The sizes match by now; the empty check keeps memcmp from getting the null pointer that data()
  // may return.
  if (!list.vertices.empty() &&
      std::memcmp(list.vertices.data(), vertices_.data(), vertices_.size() * sizeof(DrawVertex)) != 0)
    return true;
  if (!list.indices.empty() && std::memcmp(list.indices.data(), indices_.data(), indices_.size() * sizeof(int)) != 0)
    return true;
  Describe(list, scratch_);
  return scratch_ != batches_;
}

size_t FrameGate::SameBatchesAtStart(const DrawList& list) const {
  if (!known_) return 0;
  size_t same = 0, j = 0;
  for (size_t i = 0; i < list.batches.size(); ++i) {
    const DrawBatch& b = list.batches[i];
    if (b.indexCount == 0) {
      // Counts as the same without advancing j, since Describe left empty batches out of batches_.
      same = i + 1;
      continue;
    }
    if (j >= batches_.size()) break;
    const Texture2D* t = b.texture;
    const Batch mine{t, t ? t->Version() : 0, t ? static_cast<int>(t->filterMode) : 0, b.clip.has_value(),
                     b.clip.value_or(Rect{}), b.firstIndex, b.indexCount, b.backdrop};
    if (!(mine == batches_[j++])) break;
    const size_t first = b.firstIndex, end = first + b.indexCount;
    if (end > list.indices.size() || end > indices_.size() ||
        std::memcmp(&list.indices[first], &indices_[first], b.indexCount * sizeof(int)) != 0)
      break;
    // The same indices: the vertices they name must be the same too.
    bool vertices = true;
    for (size_t k = first; k < end && vertices; ++k) {
      const auto v = static_cast<size_t>(list.indices[k]);
      // An index outside either vertex list ends the run of same batches instead of being read.
      vertices = v < list.vertices.size() && v < vertices_.size() &&
                 std::memcmp(&list.vertices[v], &vertices_[v], sizeof(DrawVertex)) == 0;
    }
    if (!vertices) break;
    same = i + 1;
  }
  return same;
}

void FrameGate::Remember(const DrawList& list) {
  vertices_ = list.vertices;
  indices_ = list.indices;
  Describe(list, batches_);
  known_ = true;
}

}  // namespace core
