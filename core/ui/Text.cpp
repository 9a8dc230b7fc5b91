/*
 * Lays out a string with a font, caches the result as a texture and draws it as one quad. Populate
 * picks the size through FittedFontSize, gets the block from Laid in screen pixels, then scales it
 * back to the rectangle's units to place it. Two caches are kept: the fitted size, and the
 * laid-out block. Both are checked by comparing their inputs, so fields may be assigned directly
 * without marking anything dirty.
 */
#include "core/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "core/data/Registry.h"
#include "core/render/DrawList.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"

namespace core {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text);
  t.Field("font", &Text::font);
  t.Field("fontSize", &Text::fontSize);
  t.Field("color", &Text::color);
  t.Field("alignment", &Text::alignment);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("wrap", &Text::wrap);
  t.Field("bestFit", &Text::bestFit);
  t.Field("minFontSize", &Text::minFontSize);
  t.Field("raycastTarget", &Text::raycastTarget);
}

Text::Text() { color = {50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}; }

const Font* Text::ResolvedFont() const {
  if (font) return font.get();
  // Fetched on first need and then held, which keeps the returned raw pointer valid.
  if (!defaultFont_) defaultFont_ = Font::Default();
  return defaultFont_.get();
}

// Leaving the text out of `key` avoids copying the string on each draw; it is copied only when a
// new layout is made. The returned reference is to block_, which the next layout overwrites.
const TextBlock& Text::Laid(const CacheKey& key) {
  // `key` comes without its text: compare it against `text` in place.
  bool same = hasBlock_ && key_.text == text && key_.font == key.font && key_.pixelSize == key.pixelSize &&
              key_.alignment == key.alignment && key_.wrapWidth == key.wrapWidth &&
              key_.lineSpacing == key.lineSpacing;
  if (!same) {
    key_ = key;
    key_.text = text;
    TextSettings s;
    s.pixelSize = key.pixelSize;
    s.alignment = key.alignment;
    s.wrapWidth = key.wrapWidth;
    s.lineSpacing = key.lineSpacing;
    block_ = key.font ? key.font->Render(text, s) : TextBlock{};
    hasBlock_ = true;
    ++layouts_;
  }
  return block_;
}

float Text::PreferredWidth() const {
  const Font* f = ResolvedFont();
  if (!f) return 0;
  TextSettings s;
  s.pixelSize = fontSize;
  s.lineSpacing = lineSpacing;
  return f->Measure(text, s).x;
}

float Text::PreferredHeight() const {
  const Font* f = ResolvedFont();
  if (!f) return 0;
  TextSettings s;
  s.pixelSize = fontSize;
  s.lineSpacing = lineSpacing;
  // Measured at fontSize even with bestFit on, so the result can exceed the height drawn.
  s.wrapWidth = wrap ? GetTransform().LocalRect().width : 0;
  return f->Measure(text, s).y;
}

bool Text::FitsAt(int size) const {
  const Font* f = ResolvedFont();
  if (!f || text.empty()) return true;
  Rect r = GetTransform().LocalRect();
  TextSettings s;
  s.pixelSize = size;
  s.lineSpacing = lineSpacing;
  s.wrapWidth = wrap ? r.width : 0;
  Vector2 need = f->Measure(text, s);
  // Half a unit of slack absorbs rounding: in a width of 100, a need of 100.4 fits and 100.6 does
  // not.
  return need.x <= r.width + 0.5f && need.y <= r.height + 0.5f;
}

bool Text::Fits() const { return FitsAt(FittedFontSize()); }

int Text::FittedFontSize() const {
  if (!bestFit || text.empty() || fontSize <= 1) return fontSize;
  const Font* f = ResolvedFont();
  Rect r = GetTransform().LocalRect();
  if (!f || r.width <= 0 || r.height <= 0) return fontSize;
  FitKey key{text, f, fontSize, minFontSize, r.width, r.height, lineSpacing, wrap};
  if (fitted_ >= 0 && key == fitKey_) return fitted_;
  auto fits = [this](int size) { return FitsAt(size); };
  // The largest size that fits; sizes only shrink the text, so halve the range.
  int lo = std::clamp(minFontSize, 1, fontSize), hi = fontSize;
  if (fits(hi)) {
    lo = hi;
  } else {
    while (lo < hi) {
      // Rounds up, or lo = 12, hi = 13 would give 12 again and never end. With sizes 10 to 14
      // where 12 is the largest that fits, 14 fails, 12 fits, 13 fails, and 12 is returned. If
      // nothing fits, lo stays at the minimum.
      int mid = lo + (hi - lo + 1) / 2;
      if (fits(mid)) lo = mid;
      else hi = mid - 1;
    }
  }
  fitKey_ = std::move(key);
  fitted_ = lo;
  return lo;
}

void Text::Populate(GraphicDraw& d) {
  if (text.empty() || fontSize <= 0) return;
  const int drawnSize = FittedFontSize();
  Rect r = GetTransform().LocalRect();
  float scale = d.canvasScale > 0 ? d.canvasScale : 1;
  // Laid out in screen pixels so glyphs stay sharp whatever the canvas scale.
  CacheKey key;
  key.font = ResolvedFont();
  if (!key.font) return;
  // Size 14 on a canvas scaled by 1.5 is laid out at 21 pixels; the wrap width is scaled alike so
  // lines break in proportion.
  key.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(drawnSize) * scale)));
  key.alignment = alignment;
  key.wrapWidth = wrap && r.width > 0 ? r.width * scale : 0;
  key.lineSpacing = lineSpacing;
  const TextBlock& block = Laid(key);
  if (!block.texture) return;

  Vector2 size{static_cast<float>(block.texture->Width()) / scale, static_cast<float>(block.texture->Height()) / scale};
  Vector2 a = AnchorFraction(alignment);
  // The anchor fraction shares out the free space: a block 80 wide in a rectangle of 200 with a
  // fraction of 0.5 starts 60 from the edge. A block that is too large overflows by the same rule.
  float x0 = r.x + a.x * (r.width - size.x);
  float y0 = r.y + a.y * (r.height - size.y);
  Vector2 pl[4] = {{x0, y0}, {x0, y0 + size.y}, {x0 + size.x, y0 + size.y}, {x0 + size.x, y0}};
  Vector2 pos[4];
  for (int i = 0; i < 4; ++i) pos[i] = d.localToWorld.Apply(pl[i]);
  // Unrotated text at its laid-out scale lands on whole pixels: one texel per pixel.
  const Affine2& m = d.localToWorld;
  if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && std::fabs(m.a - scale) < 1e-3f * scale &&
      std::fabs(m.d - scale) < 1e-3f * scale) {
    // Only the first corner is rounded, and its shift moves all four, so the quad keeps its size:
    // a corner at 10.3 moves everything by -0.3.
    Vector2 snap{std::round(pos[0].x) - pos[0].x, std::round(pos[0].y) - pos[0].y};
    for (auto& p : pos) p += snap;
  }
  Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  d.list.SetTexture(block.texture.get());
  d.list.AddQuad(pos, uv, ToColor32(d.tint));
}

}  // namespace core
