#pragma once
// Triangles the widgets produce for one frame, grouped into batches that
// share a texture and a clip rectangle. Positions are screen pixels with the
// bottom-left origin; UVs are texture coordinates with v = 0 at the bottom
// row. The platform layer turns a list into renderer calls.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/math/Math.h"

namespace core {

class Texture2D;

struct DrawVertex {
  Vector2 position;
  Color32 color;
  Vector2 uv;
};

struct DrawBatch {
  Texture2D* texture = nullptr;  // null: plain colour
  std::optional<Rect> clip;      // screen pixels; none = the whole screen
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // It covers the whole screen (a panel's dim): what lies under it is a
  // screen behind a panel, which stays as it is while the panel shows.
  bool backdrop = false;
};

class DrawList {
 public:
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  std::vector<DrawBatch> batches;

  void Clear();

  // How far the list is filled; what one widget adds lies between two marks.
  struct Mark {
    size_t vertices = 0, indices = 0;
  };
  Mark Here() const { return {vertices.size(), indices.size()}; }
  // Drops what was added since `m`.
  void TruncateTo(const Mark& m);
  // Drops what was added before `m` (it is hidden under what came after).
  void DropBefore(const Mark& m);

  // State for the triangles that follow; a change starts a new batch.
  void SetTexture(Texture2D* texture) { texture_ = texture; }
  void SetClip(std::optional<Rect> clip) { clip_ = clip; }
  void SetBackdrop(bool backdrop) { backdrop_ = backdrop; }
  const std::optional<Rect>& Clip() const { return clip_; }

  int AddVertex(Vector2 position, Color32 color, Vector2 uv);
  void AddTriangle(int a, int b, int c);
  // Corners in order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const Vector2 (&pos)[4], const Vector2 (&uv)[4], Color32 color);

 private:
  DrawBatch& Current();
  Texture2D* texture_ = nullptr;
  std::optional<Rect> clip_;
  bool backdrop_ = false;
};

// Whether every triangle of `batch` lays its texture's texels 1:1 on screen
// pixels (no scaling, no rotation, texel centres on pixel centres): then
// nearest and bilinear sampling give the same pixels, and nearest is cheaper.
bool DrawsTexelsOneToOne(const DrawList& list, const DrawBatch& batch, int textureWidth, int textureHeight);

// Whether every vertex of `batch` is fully opaque: with an opaque texture
// such a batch needs no blending.
bool AllVerticesOpaque(const DrawList& list, const DrawBatch& batch);

// Marks as the backdrop the last batch after the first that draws a
// see-through rectangle over the whole screen (a dim); returns how many
// batches end with it (0 for none).
size_t MarkBackdrop(DrawList& list, Vector2 screen);
// How many batches end with the one marked as the backdrop (0 for none).
size_t BatchesToBackdrop(const DrawList& list);

// Screens of pixels the triangles of batches [first, end) cover, each
// clamped to its clip and the screen (overdraw counts).
double ScreensFilled(const DrawList& list, size_t first, size_t end, Vector2 screen);

// Colour (0..1 floats) to bytes, clamped.
Color32 ToColor32(Color c);

}  // namespace core
