/*
 * Thins a draw list without changing the picture. CullHidden splits the batches into upright quads
 * and lone triangles, visits them from the last drawn to the first, and rebuilds the list in its
 * old order from what is left. CullAnalyse first settles whether a quad may be cut. CullVisit then
 * asks the shared CullOcclusion grid what is hidden and adds the piece's own opaque area to it, so
 * the backward walk matters: the grid must hold only what is drawn later. Tests for being hidden
 * round outward and hiding rounds inward, so a doubtful pixel counts as visible.
 */
#include "core/render/Cull.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "core/render/DrawList.h"
#include "core/render/Texture2D.h"

namespace core {
namespace {

// Half open: x1 and y1 are the first pixels outside. Intersecting rectangles that don't meet gives
// x1 below x0, which Empty() accepts, so results of & need no tidying but must be tested before
// use.
struct CullRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  CullRect operator&(const CullRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// The pixels a rectangle may touch: 2.3 to 9.6 becomes 2 to 10. Used for what has to be hidden
// before a piece may go.
CullRect CullOutward(float x0, float y0, float x1, float y1) {
  return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
          static_cast<int>(std::ceil(y1))};
}

// The pixels a rectangle surely covers: 2.3 to 9.6 becomes 3 to 9. Used for what may hide others;
// rounding outward here would drop pixels that still show at the edges.
CullRect CullInward(float x0, float y0, float x1, float y1) {
  return {static_cast<int>(std::ceil(x0)), static_cast<int>(std::ceil(y0)), static_cast<int>(std::floor(x1)),
          static_cast<int>(std::floor(y1))};
}

// Which parts of the screen are already hidden by opaque pixels drawn later,
// in squares of kCell pixels (a square counts only when hidden whole).
class CullOcclusion {
 public:
  static constexpr int kCell = 8;
  CullOcclusion(int w, int h) : cols_((w + kCell - 1) / kCell), rows_((h + kCell - 1) / kCell), screen_{0, 0, w, h} {
    hidden_.assign(static_cast<size_t>(cols_) * rows_, 0);
  }
  const CullRect& Screen() const { return screen_; }
  // True when all the squares that r touches are marked. Pixels 5 to 17 touch squares 0 to 2,
  // since (17 - 1) / 8 is 2.
  bool Hidden(CullRect r) const {
    r = r & screen_;
    // Nothing on the screen is left to show, so pieces that are off screen or clipped away are
    // dropped by the same test.
    if (r.Empty()) return true;
    for (int cy = r.y0 / kCell; cy <= (r.y1 - 1) / kCell; ++cy)
      for (int cx = r.x0 / kCell; cx <= (r.x1 - 1) / kCell; ++cx)
        if (!hidden_[static_cast<size_t>(cy) * cols_ + cx]) return false;
    return true;
  }
  void Hide(CullRect r) {
    r = r & screen_;
    if (r.Empty()) return;
    // The start rounds up and the end down, so only whole squares are marked: pixels 5 to 17 mark
    // square 1 alone (8 to 15). On a screen 100 wide the last square, 12, has only pixels 96 to
    // 99, so a rectangle ending at 100 marks it too.
    const int cx0 = (r.x0 + kCell - 1) / kCell, cy0 = (r.y0 + kCell - 1) / kCell;
    // A square at the screen's edge may be cut short by it.
    const int cx1 = r.x1 == screen_.x1 ? cols_ : r.x1 / kCell, cy1 = r.y1 == screen_.y1 ? rows_ : r.y1 / kCell;
    for (int cy = cy0; cy < cy1; ++cy)
      for (int cx = cx0; cx < cx1; ++cx) hidden_[static_cast<size_t>(cy) * cols_ + cx] = 1;
  }

 private:
  int cols_, rows_;
  CullRect screen_;
  std::vector<uint8_t> hidden_;
};

// One quad or one lone triangle of the list.
struct CullPiece {
  // Batch and firstIndex point into the source list, which must therefore stay unchanged until the
  // new list has been built.
  uint32_t batch = 0;
  uint32_t firstIndex = 0;
  bool quad = false;
  // A rectangle at whole pixels, plain colour or texels 1:1: may be cut.
  bool cuttable = false;
  CullRect rect;             // cuttable: its pixels
  int sx = 1, ox = 0;     // cuttable, textured: texel x = sx * pixel x + ox
  int sy = 1, oy = 0;
  Color32 color{};
  bool dropped = false;
  bool cut = false;           // drawn as `parts` instead of itself
  std::vector<CullRect> parts;
};

bool CullSameColor(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool CullIsWhole(float v) { return v == std::floor(v); }

// The four vertices of AddQuad as an axis-aligned rectangle, or false.
bool CullAxisAligned(const DrawList& list, uint32_t first, float& x0, float& y0, float& x1, float& y1) {
  // Reads six indices, so the caller must make sure that many remain in the batch. The pattern a,
  // a+1, a+2, a, a+2, a+3 also lets the callers take the corners straight from vertices a to a+3.
  const int* idx = &list.indices[first];
  const int a = idx[0];
  if (idx[1] != a + 1 || idx[2] != a + 2 || idx[3] != a || idx[4] != a + 2 || idx[5] != a + 3) return false;
  if (static_cast<size_t>(a) + 4 > list.vertices.size()) return false;
  const DrawVertex* v = &list.vertices[static_cast<size_t>(a)];
  x0 = x1 = v[0].position.x;
  y0 = y1 = v[0].position.y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  for (int i = 0; i < 4; ++i)
    if ((v[i].position.x != x0 && v[i].position.x != x1) || (v[i].position.y != y0 && v[i].position.y != y1)) return false;
  auto opposite = [&](int p, int q) {
    return v[p].position.x != v[q].position.x && v[p].position.y != v[q].position.y;
  };
  // Corners that all lie on the bounds could still fold over or have no area; opposite corners
  // must differ on both axes to rule that out.
  return opposite(0, 2) && opposite(1, 3);
}

CullRect CullClipOutward(const DrawBatch& b, const CullRect& screen) {
  if (!b.clip) return screen;
  return CullOutward(b.clip->x, b.clip->y, b.clip->xMax(), b.clip->yMax()) & screen;
}

CullRect CullClipInward(const DrawBatch& b, const CullRect& screen) {
  if (!b.clip) return screen;
  return CullInward(b.clip->x, b.clip->y, b.clip->xMax(), b.clip->yMax()) & screen;
}

// Each early return leaves cuttable false, and CullVisit then keeps or drops the piece whole.
// Cutting needs one colour for all corners, since the parts are emitted with a single colour, and
// whole pixel edges.
void CullAnalyse(const DrawList& list, CullPiece& p) {
  float x0, y0, x1, y1;
  if (!CullAxisAligned(list, p.firstIndex, x0, y0, x1, y1)) return;
  const DrawVertex* v = &list.vertices[static_cast<size_t>(list.indices[p.firstIndex])];
  for (int i = 1; i < 4; ++i)
    if (!CullSameColor(v[i].color, v[0].color)) return;
  if (!CullIsWhole(x0) || !CullIsWhole(y0) || !CullIsWhole(x1) || !CullIsWhole(y1)) return;
  p.color = v[0].color;
  p.rect = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
  const DrawBatch& b = list.batches[p.batch];
  if (b.texture) {
    // A batch of just this quad's six indices, so that other quads in the real batch don't affect
    // the answer.
    DrawBatch one{b.texture, b.clip, p.firstIndex, 6};
    if (!DrawsTexelsOneToOne(list, one, b.texture->Width(), b.texture->Height())) return;
    const float w = static_cast<float>(b.texture->Width()), h = static_cast<float>(b.texture->Height());
    // Two opposite corners give the map on each axis.
    const DrawVertex &a = v[0], &c = v[2];
    // A picture 64 texels wide drawn at pixels 10 to 74 gives sx = 1 and ox = -10; mirrored it
    // gives sx = -1 and ox = 74. Corners 0 and 2 differ on both axes, so neither division is by
    // zero.
    p.sx = (c.uv.x - a.uv.x) * w / (c.position.x - a.position.x) > 0 ? 1 : -1;
    p.sy = (c.uv.y - a.uv.y) * h / (c.position.y - a.position.y) > 0 ? 1 : -1;
    p.ox = static_cast<int>(std::lround(a.uv.x * w - static_cast<float>(p.sx) * a.position.x));
    p.oy = static_cast<int>(std::lround(a.uv.y * h - static_cast<float>(p.sy) * a.position.y));
  }
  p.cuttable = true;
}

// Bounds on one axis of the squares of `tile` texels that pixels [p0, p1)
// fall in, as pixel ranges in drawing order.
std::vector<std::pair<int, int>> CullSpans(int p0, int p1, int s, int o, int tile, std::vector<int>* tiles) {
  std::vector<std::pair<int, int>> out;
  for (int p = p0; p < p1;) {
    // Mirrored, pixel p spans texel edges o - p - 1 to o - p and so shows the lower one: with o =
    // 74, pixel 10 shows texel 63. The next line divides rounding down, so texel -1 falls in
    // square -1 and not in square 0.
    const int texel = s * p + o - (s < 0 ? 1 : 0);  // the texel pixel p shows
    const int t = texel >= 0 ? texel / tile : -1 - (-texel - 1) / tile;
    // The first pixel past square t.
    int end = s > 0 ? (t + 1) * tile - o : o - t * tile;
    // At least one pixel per step, so the loop always ends, and never past p1.
    end = std::clamp(end, p + 1, p1);
    out.emplace_back(p, end);
    if (tiles) tiles->push_back(t);
    p = end;
  }
  return out;
}

// Must run on the pieces in reverse drawing order. The piece is tested against the grid before its
// own opaque area goes in, so it can't hide itself.
void CullVisit(const DrawList& list, CullPiece& p, CullOcclusion& occ) {
  const DrawBatch& b = list.batches[p.batch];
  const CullRect clipOut = CullClipOutward(b, occ.Screen()), clipIn = CullClipInward(b, occ.Screen());
  if (!p.cuttable) {
    // Only hidden whole; an opaque axis-aligned rectangle still hides what
    // lies under its inner pixels.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < (p.quad ? 6 : 3); ++i) {
      const Vector2 q = list.vertices[static_cast<size_t>(list.indices[p.firstIndex + i])].position;
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    if (occ.Hidden(CullOutward(x0, y0, x1, y1) & clipOut)) {
      p.dropped = true;
      return;
    }
    float ax0, ay0, ax1, ay1;
    if (p.quad && CullAxisAligned(list, p.firstIndex, ax0, ay0, ax1, ay1) && (!b.texture || b.texture->AllOpaque())) {
      const DrawVertex* v = &list.vertices[static_cast<size_t>(list.indices[p.firstIndex])];
      bool opaque = true;
      for (int i = 0; i < 4; ++i) opaque = opaque && v[i].color.a == 255;
      if (opaque) occ.Hide(CullInward(ax0, ay0, ax1, ay1) & clipIn);
    }
    return;
  }
  const Texture2D* tex = b.texture;
  const int tile = Texture2D::kCoverTile;
  std::vector<int> tilesX, tilesY;
  std::vector<std::pair<int, int>> xs, ys;
  if (tex) {
    xs = CullSpans(p.rect.x0, p.rect.x1, p.sx, p.ox, tile, &tilesX);
    ys = CullSpans(p.rect.y0, p.rect.y1, p.sy, p.oy, tile, &tilesY);
  } else {
    // A plain colour has no texels, so the squares are simply counted from the rectangle's own
    // corner, and no square numbers are needed.
    xs = CullSpans(p.rect.x0, p.rect.x1, 1, -p.rect.x0, tile, nullptr);
    ys = CullSpans(p.rect.y0, p.rect.y1, 1, -p.rect.y0, tile, nullptr);
  }
  std::vector<CullRect> kept, opaque;
  bool all = true;
  for (size_t j = 0; j < ys.size(); ++j) {
    for (size_t i = 0; i < xs.size(); ++i) {
      CullRect s{xs[i].first, ys[j].first, xs[i].second, ys[j].second};
      Texture2D::Cover cover = tex ? tex->TileCover(tilesX[i], tilesY[j])
                                   : (p.color.a == 255 ? Texture2D::Cover::Opaque : Texture2D::Cover::Mixed);
      // A see-through tint makes opaque texels see-through as well: such squares are still drawn
      // but hide nothing. Clear squares stay clear under any tint.
      if (cover == Texture2D::Cover::Opaque && p.color.a != 255) cover = Texture2D::Cover::Mixed;
      if (cover == Texture2D::Cover::Clear || occ.Hidden(s & clipOut)) {
        all = false;
        continue;
      }
      // Runs of kept squares along a row draw as one rectangle.
      if (!kept.empty() && kept.back().x1 == s.x0 && kept.back().y0 == s.y0 && kept.back().y1 == s.y1)
        kept.back().x1 = s.x1;
      else
        kept.push_back(s);
      if (cover != Texture2D::Cover::Opaque) continue;
      // Opaque squares are joined before they hide anything: the cells of
      // the occlusion grid seldom line up with a picture's squares.
      CullRect o = s & clipIn;
      if (!opaque.empty() && opaque.back().x1 == o.x0 && opaque.back().y0 == o.y0 && opaque.back().y1 == o.y1)
        opaque.back().x1 = o.x1;
      else
        opaque.push_back(o);
    }
  }
  // Rows were joined sideways above; sorting by x range and then by y puts rectangles that can
  // join downwards next to each other. Pixels 0 to 12 and 12 to 24 hidden apart would mark squares
  // 0 and 2 only; joined, they mark square 1 too.
  std::sort(opaque.begin(), opaque.end(), [](const CullRect& a, const CullRect& b) {
    return std::tie(a.x0, a.x1, a.y0) < std::tie(b.x0, b.x1, b.y0);
  });
  for (size_t i = 0; i < opaque.size();) {
    CullRect r = opaque[i++];
    while (i < opaque.size() && opaque[i].x0 == r.x0 && opaque[i].x1 == r.x1 && opaque[i].y0 == r.y1) r.y1 = opaque[i++].y1;
    occ.Hide(r);
  }
  if (all) return;  // drawn as it stands
  if (kept.empty()) p.dropped = true;
  p.cut = true;
  p.parts = std::move(kept);
}

// Corners lie on texel edges, so the map is used without the step of one that CullSpans takes for
// mirrored pixels: with sx = -1, ox = 74 and 64 texels, x = 10 gives u = 1 and x = 74 gives u = 0.
void CullEmitRect(DrawList& out, const CullPiece& p, const CullRect& r, const Texture2D* tex) {
  const float w = tex ? static_cast<float>(tex->Width()) : 1, h = tex ? static_cast<float>(tex->Height()) : 1;
  auto uv = [&](int x, int y) {
    if (!tex) return Vector2{0, 0};
    return Vector2{static_cast<float>(p.sx * x + p.ox) / w, static_cast<float>(p.sy * y + p.oy) / h};
  };
  const int xs[4] = {r.x0, r.x0, r.x1, r.x1}, ys[4] = {r.y0, r.y1, r.y1, r.y0};
  Vector2 pos[4], tc[4];
  for (int i = 0; i < 4; ++i) {
    pos[i] = {static_cast<float>(xs[i]), static_cast<float>(ys[i])};
    tc[i] = uv(xs[i], ys[i]);
  }
  out.AddQuad(pos, tc, p.color);
}

}  // namespace

void CullHidden(DrawList& list, Vector2 screen) {
  const int sw = static_cast<int>(screen.x), sh = static_cast<int>(screen.y);
  if (sw <= 0 || sh <= 0 || list.batches.empty()) return;
  std::vector<CullPiece> pieces;
  for (uint32_t bi = 0; bi < list.batches.size(); ++bi) {
    const DrawBatch& b = list.batches[bi];
    const uint32_t end = b.firstIndex + b.indexCount;
    for (uint32_t i = b.firstIndex; i + 2 < end;) {
      CullPiece p;
      p.batch = bi;
      p.firstIndex = i;
      float x0, y0, x1, y1;
      // A slanted quad fails this test and is taken as two lone triangles, three indices at a
      // time.
      p.quad = i + 6 <= end && CullAxisAligned(list, i, x0, y0, x1, y1);
      if (p.quad) CullAnalyse(list, p);
      pieces.push_back(std::move(p));
      i += pieces.back().quad ? 6 : 3;
    }
  }
  CullOcclusion occ(sw, sh);
  bool changed = false;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    CullVisit(list, *it, occ);
    changed = changed || it->dropped || it->cut;
  }
  // Nothing was dropped or cut, so the list is left as it was, batches included.
  if (!changed) return;

  DrawList out;
  for (const CullPiece& p : pieces) {
    if (p.dropped) continue;
    const DrawBatch& b = list.batches[p.batch];
    // The state is set again for each piece; batches form only when triangles are added, so
    // neighbours with equal state share one even if a dropped piece stood between them.
    out.SetTexture(b.texture);
    out.SetClip(b.clip);
    out.SetBackdrop(b.backdrop);
    if (p.cut) {
      for (const CullRect& r : p.parts) CullEmitRect(out, p, r, b.texture);
      continue;
    }
    const int n = p.quad ? 6 : 3;
    if (p.quad) {
      const int a = list.indices[p.firstIndex];
      const int base = static_cast<int>(out.vertices.size());
      for (int k = 0; k < 4; ++k) out.vertices.push_back(list.vertices[static_cast<size_t>(a + k)]);
      out.AddTriangle(base, base + 1, base + 2);
      out.AddTriangle(base, base + 2, base + 3);
    } else {
      int v[3];
      for (int k = 0; k < n; ++k) v[k] = out.AddVertex(list.vertices[static_cast<size_t>(list.indices[p.firstIndex + k])].position,
                                                       list.vertices[static_cast<size_t>(list.indices[p.firstIndex + k])].color,
                                                       list.vertices[static_cast<size_t>(list.indices[p.firstIndex + k])].uv);
      out.AddTriangle(v[0], v[1], v[2]);
    }
  }
  // Only the geometry is replaced. Vertex, index and batch positions noted before the call no
  // longer fit the list.
  list.vertices = std::move(out.vertices);
  list.indices = std::move(out.indices);
  list.batches = std::move(out.batches);
}

}  // namespace core
