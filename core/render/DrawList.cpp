#include "core/render/DrawList.h"

namespace core {

Color32 ToColor32(Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
  texture_ = nullptr;
  clip_.reset();
}

DrawBatch& DrawList::Current() {
  if (batches.empty() || batches.back().texture != texture_ || batches.back().clip != clip_) {
    // An empty batch left by a state change is reused rather than kept.
    if (!batches.empty() && batches.back().indexCount == 0) {
      batches.back().texture = texture_;
      batches.back().clip = clip_;
    } else {
      batches.push_back({texture_, clip_, static_cast<uint32_t>(indices.size()), 0});
    }
  }
  return batches.back();
}

int DrawList::AddVertex(Vector2 position, Color32 color, Vector2 uv) {
  vertices.push_back({position, color, uv});
  return static_cast<int>(vertices.size() - 1);
}

void DrawList::AddTriangle(int a, int b, int c) {
  DrawBatch& batch = Current();
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
  batch.indexCount += 3;
}

void DrawList::AddQuad(const Vector2 (&pos)[4], const Vector2 (&uv)[4], Color32 color) {
  int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({pos[i], color, uv[i]});
  AddTriangle(base, base + 1, base + 2);
  AddTriangle(base, base + 2, base + 3);
}

}  // namespace core
