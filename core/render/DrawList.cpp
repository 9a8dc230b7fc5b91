/*
 * Collects triangles for drawing as vertices, indices and batches, where a batch is a run of
 * indices sharing texture, clip and backdrop flag. Triangles go through AddTriangle, which asks
 * Current for a batch matching the present state, so changing state alone adds no batch.
 * TruncateTo and DropBefore cut the list at a Mark, from the end or from the start. The free
 * functions read a finished list: they test for 1:1 texels and opaque vertices, estimate the
 * filled area, and find or mark the backdrop batch.
 */
#include "core/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace core {

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1 stays 255.
Color32 ToColor32(Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The current state is reset along with the geometry, so the next triangle doesn't inherit the
// last texture, clip or backdrop flag.
void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
  texture_ = nullptr;
  clip_.reset();
  backdrop_ = false;
}

// Keeps what was added before the mark. A batch across the new end is shortened: with 12 indices
// left, one that starts at 6 and holds 12 keeps 6.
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

// Removes what was added before the mark, which must lie within the list. The remaining triangles
// must not use removed vertices, because their indices are only shifted down: with 8 vertices
// gone, index 9 becomes 1.
void DrawList::DropBefore(const Mark& m) {
  if (m.indices == 0 && m.vertices == 0) return;
  vertices.erase(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(m.vertices));
  indices.erase(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(m.indices));
  for (int& i : indices) i -= static_cast<int>(m.vertices);
  const auto cut = static_cast<uint32_t>(m.indices);
  std::vector<DrawBatch> kept;
  for (const DrawBatch& b : batches) {
    uint32_t end = b.firstIndex + b.indexCount;
    // The last batch is kept even when nothing of it remains; it then becomes an empty batch at
    // index 0.
    if (end <= cut && !(&b == &batches.back())) continue;
    DrawBatch k = b;
    // A batch across the cut loses its front: with a cut at 12, indices 6 to 18 become 0 to 6.
    uint32_t first = std::max(b.firstIndex, cut);
    k.firstIndex = first - cut;
    k.indexCount = end > first ? end - first : 0;
    kept.push_back(k);
  }
  batches = std::move(kept);
}

// Only the last batch is compared, since joining an earlier one would change the drawing order.
// The reference holds only until batches next grows.
DrawBatch& DrawList::Current() {
  if (batches.empty() || batches.back().texture != texture_ || batches.back().clip != clip_ ||
      batches.back().backdrop != backdrop_) {
    // An empty batch left by a state change is reused rather than kept.
    if (!batches.empty() && batches.back().indexCount == 0) {
      batches.back().texture = texture_;
      batches.back().clip = clip_;
      batches.back().backdrop = backdrop_;
    } else {
      batches.push_back({texture_, clip_, static_cast<uint32_t>(indices.size()), 0, backdrop_});
    }
  }
  return batches.back();
}

int DrawList::AddVertex(Vector2 position, Color32 color, Vector2 uv) {
  vertices.push_back({position, color, uv});
  return static_cast<int>(vertices.size() - 1);
}

void DrawList::AddTriangle(int a, int b, int c) {
  // Must come before the pushes: a new batch takes the present index count as its firstIndex.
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

// Whether texel coordinate t (texels) follows screen coordinate p (pixels)
// as t = s * p + o at all three corners of a triangle, with s = 1 or -1 and a
// whole o: then every pixel centre inside lands on a texel centre. Compared
// per corner rather than through the triangle's derivatives, which thin
// slivers (a picture cut into pieces) blur beyond any tolerance.
bool DrawFollowsPixels(const float (&t)[3], const float (&p)[3]) {
  constexpr float kTolerance = 1e-3f;
  for (float s : {1.0f, -1.0f}) {
    // The first corner fixes the offset and the other two must agree. Texels 0 and 64 at pixels 10
    // and 74 give o = -10 and pass; at 10.5 and 74.5 the offset isn't whole for either sign, so
    // the triangle is refused.
    const float o = t[0] - s * p[0];
    if (std::fabs(o - std::round(o)) > kTolerance) continue;
    if (std::fabs(t[1] - s * p[1] - o) <= kTolerance && std::fabs(t[2] - s * p[2] - o) <= kTolerance) return true;
  }
  return false;
}

}  // namespace

// An empty batch gives false, but triangles without area are skipped, so a batch made only of
// those gives true.
bool DrawsTexelsOneToOne(const DrawList& list, const DrawBatch& batch, int textureWidth, int textureHeight) {
  if (batch.indexCount == 0 || textureWidth <= 0 || textureHeight <= 0) return false;
  const auto w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
  for (uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
    const DrawVertex* v[3] = {&list.vertices[static_cast<size_t>(list.indices[i])],
                              &list.vertices[static_cast<size_t>(list.indices[i + 1])],
                              &list.vertices[static_cast<size_t>(list.indices[i + 2])]};
    float px1 = v[1]->position.x - v[0]->position.x, py1 = v[1]->position.y - v[0]->position.y;
    float px2 = v[2]->position.x - v[0]->position.x, py2 = v[2]->position.y - v[0]->position.y;
    if (std::fabs(px1 * py2 - px2 * py1) < 1e-6f) continue;  // draws no pixel
    // Three corners that are not in a line fix the map: texel x must follow
    // pixel x alone, and texel y pixel y alone.
    float tx[3], ty[3], x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      tx[k] = v[k]->uv.x * w, ty[k] = v[k]->uv.y * h;
      x[k] = v[k]->position.x, y[k] = v[k]->position.y;
    }
    if (!DrawFollowsPixels(tx, x) || !DrawFollowsPixels(ty, y)) return false;
  }
  return true;
}

// Overlaps count each time: two quads over the whole screen give 2. Corners are clamped to the
// clip, not cut by it, which is exact for upright rectangles but an estimate for other triangles.
double ScreensFilled(const DrawList& list, size_t first, size_t end, Vector2 screen) {
  if (!(screen.x > 0) || !(screen.y > 0)) return 0;
  double area = 0;
  for (size_t bi = first; bi < end && bi < list.batches.size(); ++bi) {
    const DrawBatch& b = list.batches[bi];
    const Rect clip = b.clip.value_or(Rect{0, 0, screen.x, screen.y});
    const float x0 = std::max(0.0f, clip.x), x1 = std::min(screen.x, clip.xMax());
    const float y0 = std::max(0.0f, clip.y), y1 = std::min(screen.y, clip.yMax());
    if (x1 <= x0 || y1 <= y0) continue;
    auto at = [&](uint32_t i) {
      const Vector2 p = list.vertices[static_cast<size_t>(list.indices[i])].position;
      return Vector2{std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)};
    };
    for (uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount; i += 3) {
      const Vector2 p = at(i), q = at(i + 1), r = at(i + 2);
      area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
  }
  return area / (static_cast<double>(screen.x) * screen.y);
}

// Searches from the topmost batch down and returns the number of batches up to and including the
// marked one, or 0 if none fits. Batch 0 is not considered, as no batch lies beneath it.
size_t MarkBackdrop(DrawList& list, Vector2 screen) {
  for (size_t i = list.batches.size(); i-- > 1;) {
    DrawBatch& b = list.batches[i];
    if (b.clip && (b.clip->x > 0 || b.clip->y > 0 || b.clip->xMax() < screen.x || b.clip->yMax() < screen.y)) continue;
    // Steps by six from the batch's start, so a quad is recognised only at a multiple of six
    // indices.
    for (uint32_t k = b.firstIndex; k + 6 <= b.firstIndex + b.indexCount; k += 6) {
      // The two triangles of a quad (AddQuad) spanning the screen.
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (uint32_t j = k; j < k + 6; ++j) {
        const Vector2 p = list.vertices[static_cast<size_t>(list.indices[j])].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      const int* q = &list.indices[k];
      const bool quad = q[3] == q[0] && q[4] == q[2] && q[1] == q[0] + 1 && q[2] == q[0] + 2 && q[5] == q[0] + 3;
      // Seen through: an opaque one would hide what lies under it.
      const bool dim = list.vertices[static_cast<size_t>(q[0])].color.a < 255;
      if (quad && dim && x0 <= 0 && y0 <= 0 && x1 >= screen.x && y1 >= screen.y) {
        // Set on the batch and not on the list's current state, so Current opens another batch for
        // later triangles unless that state has the flag too.
        b.backdrop = true;
        return i + 1;
      }
    }
  }
  return 0;
}

// Returns the same kind of count as MarkBackdrop, for the topmost flagged batch, but here batch 0
// counts as well.
size_t BatchesToBackdrop(const DrawList& list) {
  for (size_t i = list.batches.size(); i-- > 0;)
    if (list.batches[i].backdrop) return i + 1;
  return 0;
}

// Looks at vertex alpha only; the texture may still be see-through. An empty batch gives true.
bool AllVerticesOpaque(const DrawList& list, const DrawBatch& batch) {
  for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i)
    if (list.vertices[static_cast<size_t>(list.indices[i])].color.a != 255) return false;
  return true;
}

}  // namespace core
