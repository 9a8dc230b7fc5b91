#include "core/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

void DrawList::TruncateTo(const Mark& m) {
  if (m.indices >= indices.size() && m.vertices >= vertices.size()) return;
  vertices.resize(std::min(m.vertices, vertices.size()));
  indices.resize(std::min(m.indices, indices.size()));
  const auto end = static_cast<uint32_t>(indices.size());
  for (DrawBatch& b : batches)
    if (b.firstIndex + b.indexCount > end) b.indexCount = b.firstIndex >= end ? 0 : end - b.firstIndex;
  // Batches left empty at the end stay for reuse as one.
  while (batches.size() > 1 && batches.back().indexCount == 0 && batches[batches.size() - 2].indexCount == 0)
    batches.pop_back();
}

void DrawList::DropBefore(const Mark& m) {
  if (m.indices == 0 && m.vertices == 0) return;
  vertices.erase(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(m.vertices));
  indices.erase(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(m.indices));
  for (int& i : indices) i -= static_cast<int>(m.vertices);
  const auto cut = static_cast<uint32_t>(m.indices);
  std::vector<DrawBatch> kept;
  for (const DrawBatch& b : batches) {
    uint32_t end = b.firstIndex + b.indexCount;
    if (end <= cut && !(&b == &batches.back())) continue;
    DrawBatch k = b;
    uint32_t first = std::max(b.firstIndex, cut);
    k.firstIndex = first - cut;
    k.indexCount = end > first ? end - first : 0;
    kept.push_back(k);
  }
  batches = std::move(kept);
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

namespace {

bool DrawNear(float a, float b) { return std::fabs(a - b) <= 1e-4f; }

bool DrawNearInteger(float a) { return std::fabs(a - std::round(a)) <= 1e-3f; }

}  // namespace

bool DrawsTexelsOneToOne(const DrawList& list, const DrawBatch& batch, int textureWidth, int textureHeight) {
  if (batch.indexCount == 0 || textureWidth <= 0 || textureHeight <= 0) return false;
  const auto w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
  for (uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
    const DrawVertex& a = list.vertices[static_cast<size_t>(list.indices[i])];
    const DrawVertex& b = list.vertices[static_cast<size_t>(list.indices[i + 1])];
    const DrawVertex& c = list.vertices[static_cast<size_t>(list.indices[i + 2])];
    // The triangle's map from screen pixels to texels: texel = M * position + offset.
    float px1 = b.position.x - a.position.x, py1 = b.position.y - a.position.y;
    float px2 = c.position.x - a.position.x, py2 = c.position.y - a.position.y;
    float det = px1 * py2 - px2 * py1;
    if (std::fabs(det) < 1e-6f) continue;  // draws no pixel
    float u1 = (b.uv.x - a.uv.x) * w, v1 = (b.uv.y - a.uv.y) * h;
    float u2 = (c.uv.x - a.uv.x) * w, v2 = (c.uv.y - a.uv.y) * h;
    float dudx = (u1 * py2 - u2 * py1) / det, dudy = (u2 * px1 - u1 * px2) / det;
    float dvdx = (v1 * py2 - v2 * py1) / det, dvdy = (v2 * px1 - v1 * px2) / det;
    if (!DrawNear(std::fabs(dudx), 1) || !DrawNear(dudy, 0) || !DrawNear(dvdx, 0) || !DrawNear(std::fabs(dvdy), 1)) return false;
    // A pixel centre lands on a texel centre when the offset is whole.
    if (!DrawNearInteger(a.uv.x * w - dudx * a.position.x) || !DrawNearInteger(a.uv.y * h - dvdy * a.position.y)) return false;
  }
  return true;
}

bool AllVerticesOpaque(const DrawList& list, const DrawBatch& batch) {
  for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i)
    if (list.vertices[static_cast<size_t>(list.indices[i])].color.a != 255) return false;
  return true;
}

}  // namespace core
