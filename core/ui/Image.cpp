/*
 * Turns a sprite or a plain colour into textured triangles for the draw list. Populate is the
 * entry point: DrawnRect settles the rectangle, the sprite's pixel rectangle becomes texture
 * fractions, and the type and fill settings then choose between one quad and a radial fan. Texture
 * coordinates are computed from positions inside the whole drawn rectangle, so a partial fill
 * uncovers the picture instead of squeezing it. The codecs read the two enums from JSON by name or
 * by index.
 */
#include "core/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/render/DrawList.h"
#include "core/scene/SceneObject.h"

namespace core {

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite);
  t.Field("color", &Image::color);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Field("type", &Image::type);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("raycastTarget", &Image::raycastTarget);
}

namespace {

// The names must stand in the enum's order, since the index found is cast straight to the enum.
// Names match by exact spelling; an integer counts only from 0 to N-1, so 2 is refused for an
// image type. On failure `out` is left as it was and `err` lists the accepted names.
template <class E, size_t N>
bool ReadNamed(const Json& j, E& out, const std::array<const char*, N>& names, const char* what, std::string& err) {
  if (j.is_string()) {
    for (size_t i = 0; i < N; ++i)
      if (j.get<std::string>() == names[i]) {
        out = static_cast<E>(i);
        return true;
      }
  } else if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v >= 0 && static_cast<size_t>(v) < N) {
      out = static_cast<E>(v);
      return true;
    }
  }
  err = std::string("expected ") + what + ":";
  for (auto* n : names) err += std::string(" \"") + n + "\"";
  return false;
}

// Texture coordinate of a local point of the drawn rectangle.
struct UvMap {
  Rect local, uv;
  Vector2 operator()(Vector2 p) const {
    // A rectangle without width maps to the start of the UV range instead of dividing by zero.
    float fx = local.width != 0 ? (p.x - local.x) / local.width : 0;
    float fy = local.height != 0 ? (p.y - local.y) / local.height : 0;
    return {uv.x + fx * uv.width, uv.y + fy * uv.height};
  }
};

void AddRect(GraphicDraw& d, Rect r, const UvMap& uv, Color32 col) {
  // Corners run bottom-left, top-left, top-right, bottom-right; positions and texture coordinates
  // share this order.
  Vector2 pl[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  Vector2 pos[4], tc[4];
  for (int i = 0; i < 4; ++i) {
    pos[i] = d.localToWorld.Apply(pl[i]);
    tc[i] = uv(pl[i]);
  }
  d.list.AddQuad(pos, tc, col);
}

// Where a ray from the centre at `deg` leaves the rectangle.
Vector2 EdgePoint(Rect r, float deg) {
  Vector2 c = r.center();
  float hw = r.width / 2, hh = r.height / 2;
  float dx = std::cos(deg * kDeg2Rad), dy = std::sin(deg * kDeg2Rad);
  // The ray leaves through whichever side it meets first, hence the smaller distance. A ray nearly
  // parallel to a side gets a huge distance, so that side is not chosen. For a 100 by 50 rectangle
  // at 45 degrees, tx is 70.7 and ty 35.4, which ends 25 right and 25 up from the centre.
  float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

void AddRadial(GraphicDraw& d, Rect r, const UvMap& uv, Color32 col, float amount, int origin, bool clockwise) {
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kStart[std::clamp(origin, 0, 3)];
  float dir = clockwise ? -1.0f : 1.0f;
  float sweep = amount * 360.0f;
  // The fan's outline: start, the corners passed, end.
  std::vector<float> steps = {0};
  Vector2 c = r.center();
  for (Vector2 corner : {Vector2{r.xMax(), r.yMax()}, Vector2{r.x, r.yMax()}, Vector2{r.x, r.y}, Vector2{r.xMax(), r.y}}) {
    float a = std::atan2(corner.y - c.y, corner.x - c.x) / kDeg2Rad;
    // Degrees travelled from the start to this corner in the fill direction; adding 720 keeps the
    // value positive for fmod. In a square filled clockwise from the top, the top-right corner
    // lies at 45, so s = -(45 - 90) = 45. A quarter fill sweeps 90 and gets the steps 0, 45, 90.
    float s = std::fmod(dir * (a - start) + 720.0f, 360.0f);
    if (s > 0 && s < sweep) steps.push_back(s);
  }
  steps.push_back(sweep);
  // Corners were added in a fixed order; the fan joins neighbouring steps, so they must run by
  // angle. Without the corner steps a triangle's outer edge would cut straight across the corner.
  std::sort(steps.begin(), steps.end());
  int centre = d.list.AddVertex(d.localToWorld.Apply(c), col, uv(c));
  int prev = -1;
  for (float s : steps) {
    Vector2 p = EdgePoint(r, start + dir * s);
    int v = d.list.AddVertex(d.localToWorld.Apply(p), col, uv(p));
    if (prev >= 0) d.list.AddTriangle(centre, prev, v);
    prev = v;
  }
}

}  // namespace

bool FieldCodec<ImageType>::Read(const Json& j, ImageType& out, FieldContext&, std::string& err) {
  static constexpr std::array<const char*, 2> names = {"Simple", "Filled"};
  return ReadNamed(j, out, names, "an image type", err);
}

bool FieldCodec<FillMethod>::Read(const Json& j, FillMethod& out, FieldContext&, std::string& err) {
  static constexpr std::array<const char*, 3> names = {"Horizontal", "Vertical", "Radial360"};
  return ReadNamed(j, out, names, "a fill method", err);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  GetTransform().SetSizeWithCurrentAnchors(sprite->Size());
}

// The smaller of the two ratios makes the picture fit both ways. A 50 by 50 sprite in a 200 by 100
// rectangle gets scale 2, so it is drawn 100 by 100 with 50 free on each side. Empty sizes return
// the plain rectangle before any division.
Rect Image::DrawnRect() const {
  Rect r = GetTransform().LocalRect();
  if (!preserveAspect || !sprite) return r;
  Vector2 s = sprite->Size();
  if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float scale = std::min(r.width / s.x, r.height / s.y);
  Vector2 size = s * scale;
  // Kept inside the rectangle, centred on it.
  return {r.x + (r.width - size.x) / 2, r.y + (r.height - size.y) / 2, size.x, size.y};
}

void Image::Populate(GraphicDraw& d) {
  Texture2D* tex = sprite ? sprite->texture.get() : nullptr;
  Rect r = DrawnRect();
  if (r.width <= 0 || r.height <= 0) return;
  Rect uvRect{0, 0, 1, 1};
  // A sprite may be one part of a larger texture, so its pixel rectangle is divided by the
  // texture's size.
  if (tex) {
    Rect px = sprite->PixelRect();
    float w = static_cast<float>(tex->Width()), h = static_cast<float>(tex->Height());
    uvRect = {px.x / w, px.y / h, px.width / w, px.height / h};
  }
  UvMap uv{r, uvRect};
  Color32 col = ToColor32(d.tint);
  d.list.SetTexture(tex);
  if (type == ImageType::Simple) {
    AddRect(d, r, uv, col);
    return;
  }
  // Values outside 0..1 draw as empty or full.
  float amount = Clamp01(fillAmount);
  if (amount <= 0) return;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = r.width * amount;
      // Origin 1 anchors the strip at the right edge; any other value fills from the left.
      AddRect(d, fillOrigin == 1 ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height}, uv, col);
      break;
    }
    case FillMethod::Vertical: {
      float h = r.height * amount;
      AddRect(d, fillOrigin == 1 ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h}, uv, col);
      break;
    }
    case FillMethod::Radial360:
      // A full turn covers the whole rectangle, so a plain quad replaces the fan.
      if (amount >= 1) AddRect(d, r, uv, col);
      else AddRadial(d, r, uv, col, amount, fillOrigin, fillClockwise);
      break;
  }
}

}  // namespace core
