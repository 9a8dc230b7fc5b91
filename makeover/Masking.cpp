#include "makeover/Masking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "core/data/Registry.h"
#include "core/platform/Input.h"
#include "core/time/Time.h"
#include "core/render/Compose.h"
#include "core/ui/Camera.h"
#include "core/ui/PointerEventData.h"
#include "core/util/Log.h"

namespace makeover {

using core::Log;
using core::Texture2D;
using core::Vector2;

core::InstanceSlot<Masking> Masking::instance;

void Masking::Describe(core::TypeBuilder<Masking>& t) {
  t.Field("bgImage", &Masking::bgImage);
  t.Field("rawImage", &Masking::rawImage);
  t.Field("MaskTexture", &Masking::MaskTexture);
  t.Field("paintColor", &Masking::paintColor);
  t.Field("brushSize", &Masking::brushSize);
  t.Field("filterMode", &Masking::filterMode);
}

namespace {

// Paint points further out than this cannot touch any mask; clamping keeps
// the integer conversion defined and a line's walk bounded.
constexpr float kCoordLimit = 16777216.0f;

bool ToPixel(Vector2 p, int& x, int& y) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  x = static_cast<int>(std::clamp(p.x, -kCoordLimit, kCoordLimit));  // truncates toward zero
  y = static_cast<int>(std::clamp(p.y, -kCoordLimit, kCoordLimit));
  return true;
}

// Largest w >= 0 with w * w <= n.
int64_t Isqrt(int64_t n) {
  auto w = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (w > 0 && w * w > n) --w;
  while ((w + 1) * (w + 1) <= n) ++w;
  return w;
}

// Texture2D hands out whole-texture write access only (which marks it all
// dirty); the mask writes its bytes directly and marks just what changed.
uint8_t* WritableBytes(Texture2D& t) { return const_cast<uint8_t*>(t.RawData().data()); }

}  // namespace

Masking::Masking() { instance.Offer(this); }

Masking::~Masking() { instance.Release(this); }

const std::vector<uint8_t>& Masking::Pixels() const {
  static const std::vector<uint8_t> none;
  return tex ? tex->RawData() : none;
}

void Masking::SetMasking(core::RawImage* bg, core::RawImage* rawMsk, std::shared_ptr<Texture2D> pbgImage,
                         std::shared_ptr<Texture2D> TopImage) {
  (void)pbgImage;
  if (!rawMsk || !TopImage) {
    Log::Warning("Masking: SetMasking needs a mask layer and a mask texture");
    return;
  }
  EndStroke();
  // Strokes not yet uploaded belong to the layer being left.
  if (rawImage.Get() != rawMsk) Upload();
  bgImage.Reset(bg);
  rawImage.Reset(rawMsk);
  rawMsk->texture = TopImage;
  MaskTexture = std::move(TopImage);
  InitializeEverything();
}

bool Masking::InitializeEverything() {
  core::RawImage* layer = rawImage.Get();
  if (!MaskTexture || !layer) {
    Log::Warning(MaskTexture ? "Masking: no mask layer to show the mask" : "Masking: no mask texture to start from");
    return false;
  }
  EndStroke();
  const int w = MaskTexture->Width(), h = MaskTexture->Height();
  auto fresh = std::make_shared<Texture2D>(w, h);
  fresh->filterMode = filterMode;
  const std::vector<uint8_t>& source = MaskTexture->PeekRawData();  // copied: the picture need not keep them
  fresh->LoadRawTextureData(source.data(), source.size());
  fresh->Apply();
  tex = std::move(fresh);
  texWidth = w;
  texHeight = h;
  pendingX0 = pendingY0 = pendingX1 = pendingY1 = 0;
  layer->texture = tex;
  Remember();
  return true;
}

Masking::Layer* Masking::Remembered(const core::RawImage* rawMsk) {
  // Layers whose image is gone are forgotten on the way.
  std::erase_if(layers_, [](const Layer& l) { return !l.mask; });
  for (Layer& l : layers_)
    if (l.mask.Get() == rawMsk) return &l;
  return nullptr;
}

void Masking::Remember() {
  core::RawImage* layer = rawImage.Get();
  Layer* l = Remembered(layer);
  if (!l) l = &layers_.emplace_back(Layer{core::Ref<core::RawImage>(layer), nullptr, nullptr});
  l->tex = tex;
  l->maskTexture = MaskTexture;
}

bool Masking::HasLayer(const core::RawImage* rawMsk) const {
  if (!rawMsk || !rawMsk->texture) return false;
  for (const Layer& l : layers_)
    if (l.mask.Get() == rawMsk) return l.tex == rawMsk->texture;
  return false;
}

bool Masking::UseLayers(core::RawImage* bg, core::RawImage* rawMsk) {
  if (!rawMsk) {
    Log::Warning("Masking: UseLayers needs a mask layer");
    return false;
  }
  if (rawMsk == rawImage.Get() && tex && rawMsk->texture == tex) {
    bgImage.Reset(bg);
    return true;
  }
  if (!HasLayer(rawMsk)) {
    // Never set up (or its picture was changed from outside): start from
    // what the layer shows now.
    if (!rawMsk->texture) {
      Log::Warning("Masking: the mask layer " + rawMsk->Object().Path() + " shows no picture to start from");
      return false;
    }
    SetMasking(bg, rawMsk, nullptr, rawMsk->texture);
    return true;
  }
  EndStroke();
  Upload();  // strokes not yet uploaded belong to the layer being left
  Layer& l = *Remembered(rawMsk);
  bgImage.Reset(bg);
  rawImage.Reset(rawMsk);
  Paint(l.tex, l.maskTexture);
  return true;
}

void Masking::Paint(std::shared_ptr<Texture2D> mask, std::shared_ptr<Texture2D> from) {
  tex = std::move(mask);
  MaskTexture = std::move(from);
  texWidth = tex->Width();
  texHeight = tex->Height();
  pendingX0 = pendingY0 = pendingX1 = pendingY1 = 0;
  // A stroke never runs on from one layer into another.
  lastPress = {};
}

void Masking::OnDrag(const core::PointerEventData& eventData) {
  core::RawImage* layer = rawImage.Get();
  if (!tex || !layer) {
    Log::Warning("Masking: nothing painted, the mask is not set up");
    return;
  }
  Vector2 local;
  if (!core::Camera::ScreenPointToLocalPointInRectangle(layer->GetTransform(), eventData.position,
                                                        eventData.pressEventCamera, local) ||
      !std::isfinite(local.x) || !std::isfinite(local.y))
    return;

  // A finger down, or a drag step of another press than the last painted
  // one, starts a new stroke: it is never joined to the previous stroke.
  Press press{true, eventData.pointerId, eventData.pressPosition, eventData.clickTime};
  const bool fresh = !eventData.dragging || !lastPress.valid || lastPress.pointerId != press.pointerId ||
                     lastPress.position != press.position || lastPress.time != press.time;
  if (fresh) EndStroke();
  lastPress = press;
  if (!stroking_) {
    stroking_ = true;
    strokeFrame_ = core::Time::FrameCount();
    stroke_ = {core::Ref<core::RawImage>(layer), tex, MaskJournal(texWidth, texHeight)};
  }

  pixelUVOld = fresh ? local : pixelUV;
  pixelUV = local;
  int x = 0, y = 0;
  ToPixel(local, x, y);
  DrawCircle(x, y);
  if (Vector2::Distance(pixelUV, pixelUVOld) > static_cast<float>(brushSize)) {
    DrawLine(pixelUVOld, pixelUV);
    pixelUVOld = pixelUV;
  }
  // One upload for both parts: nothing shows the texture in between.
  Upload();
}

const uint8_t* Masking::BrushRow(size_t pixelsWide) {
  if (brushRow.size() < pixelsWide * 4 || !(brushRowColor == paintColor)) {
    brushRow.resize(std::max(brushRow.size(), pixelsWide * 4));
    const uint8_t c[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
    for (size_t i = 0; i < brushRow.size(); i += 4) std::memcpy(&brushRow[i], c, 4);
    brushRowColor = paintColor;
  }
  return brushRow.data();
}

void Masking::DrawCircle(int x, int y) {
  const int64_t r = brushSize;
  if (r <= 0 || texWidth <= 0 || texHeight <= 0) return;
  const int64_t w = texWidth, h = texHeight, cx = x, cy = y;
  // Offsets with dx² + dy² < r²: rows |dy| <= r - 1, each a span |dx| <= half.
  const int64_t rowLo = std::max(cy - (r - 1), int64_t{0});
  const int64_t rowHi = std::min(cy + (r - 1), h - 1);
  if (rowLo > rowHi || cx + (r - 1) < 0 || cx - (r - 1) >= w) return;
  const uint8_t* row = BrushRow(static_cast<size_t>(std::min(2 * r - 1, w)));
  const std::vector<uint8_t>& pixels = tex->RawData();
  uint8_t* out = WritableBytes(*tex);
  const int64_t rr = r * r;
  int64_t minX = w, maxX = -1, minY = h, maxY = -1;
  for (int64_t py = rowLo; py <= rowHi; ++py) {
    const int64_t dy = py - cy;
    const int64_t half = Isqrt(rr - dy * dy - 1);
    const int64_t x0 = std::max(cx - half, int64_t{0});
    const int64_t x1 = std::min(cx + half, w - 1);
    if (x0 > x1) continue;
    if (stroking_) stroke_.journal.Touch(pixels, static_cast<int>(x0), static_cast<int>(x1 + 1), static_cast<int>(py));
    std::memcpy(out + static_cast<size_t>(4 * (x0 + py * w)), row, static_cast<size_t>(4 * (x1 - x0 + 1)));
    minX = std::min(minX, x0);
    maxX = std::max(maxX, x1);
    minY = std::min(minY, py);
    maxY = py;
  }
  if (maxX >= 0)
    MarkPending(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX + 1),
                static_cast<int>(maxY + 1));
}

void Masking::DrawLine(Vector2 start, Vector2 end) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!ToPixel(start, x0, y0) || !ToPixel(end, x1, y1)) {
    Log::Warning("Masking: DrawLine between points that are not numbers");
    return;
  }
  if (brushSize <= 0) return;  // every disk would be empty
  const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
  const int64_t dx = std::abs(int64_t{x1} - x0), dy = std::abs(int64_t{y1} - y0);
  int64_t err = dx - dy;
  const int half = brushSize / 2;
  int count = 0;
  for (;;) {
    if (++count > half) {
      DrawCircle(x0, y0);
      count = 0;
    }
    const bool last = x0 == x1 && y0 == y1;
    const int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 < dx) {
      err += dx;
      y0 += sy;
    }
    if (last) break;
  }
}

void Masking::DrawPoint(int x, int y) {
  if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) {
    Log::Warning("Masking: DrawPoint outside the mask: " + std::to_string(x) + ", " + std::to_string(y));
    return;
  }
  if (stroking_) stroke_.journal.Touch(tex->RawData(), x, x + 1, y);
  const uint8_t c[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  std::memcpy(WritableBytes(*tex) + 4 * (static_cast<size_t>(x) + static_cast<size_t>(y) * texWidth), c, 4);
  MarkPending(x, y, x + 1, y + 1);
}

void Masking::DrawPoint(int pixel) {
  if (pixel < 0 || static_cast<size_t>(pixel) + 4 > Pixels().size()) {
    Log::Warning("Masking: DrawPoint byte index outside the mask: " + std::to_string(pixel));
    return;
  }
  if (stroking_)
    for (int p : {pixel / 4, (pixel + 3) / 4})
      stroke_.journal.Touch(tex->RawData(), p % texWidth, p % texWidth + 1, p / texWidth);
  const uint8_t c[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  std::memcpy(WritableBytes(*tex) + static_cast<size_t>(pixel), c, 4);
  // An index off the pixel grid touches two neighbouring pixels.
  for (int p : {pixel / 4, (pixel + 3) / 4}) {
    const int px = p % texWidth, py = p / texWidth;
    MarkPending(px, py, px + 1, py + 1);
  }
}

void Masking::MarkPending(int x0, int y0, int x1, int y1) {
  if (pendingX1 <= pendingX0) {
    pendingX0 = x0, pendingY0 = y0, pendingX1 = x1, pendingY1 = y1;
    return;
  }
  pendingX0 = std::min(pendingX0, x0);
  pendingY0 = std::min(pendingY0, y0);
  pendingX1 = std::max(pendingX1, x1);
  pendingY1 = std::max(pendingY1, y1);
}

void Masking::Upload() {
  if (!tex) return;
  if (pendingX1 > pendingX0) {
    tex->MarkDirty(pendingX0, pendingY0, pendingX1 - pendingX0, pendingY1 - pendingY0);
    pendingX0 = pendingY0 = pendingX1 = pendingY1 = 0;
  }
  tex->Apply();
}

bool Masking::Merge(MaskChange* change) {
  EndStroke();
  if (!tex) {
    Log::Warning("Masking: Merge without a mask");
    return false;
  }
  core::RawImage* layer = bgImage.Get();
  std::shared_ptr<Texture2D> bottom = layer ? layer->texture : nullptr;
  if (!bottom) {
    Log::Warning("Masking: Merge skipped, the colour layer shows no texture");
    return false;
  }
  const size_t w = static_cast<size_t>(texWidth), h = static_cast<size_t>(texHeight);
  if (static_cast<size_t>(bottom->Width()) * static_cast<size_t>(bottom->Height()) < w * h) {
    Log::Warning("Masking: Merge skipped, the colour texture is smaller than the mask");
    return false;
  }
  // The composite goes into tex only where it changes (and only that is
  // marked for upload, with strokes not uploaded yet). Pixels pair by index,
  // so the bottom is walked with the mask's row length.
  uint8_t* top = WritableBytes(*tex);
  const uint8_t* under = bottom->PeekRawData().data();
  if (change) *change = {core::Ref<core::RawImage>(rawImage.Get()), tex, MaskJournal(texWidth, texHeight)};
  // The row as it was, for the journal. MergeRow also writes what changes
  // into a second row, which nothing here reads: a scratch row, never filled.
  std::vector<uint8_t> was(change ? w * 4 : 0);
  std::vector<uint8_t> scratch(w * 4);
  size_t minX = w, maxX = 0, minY = h, maxY = 0;
  for (size_t y = 0; y < h; ++y) {
    const size_t at = y * w * 4;
    if (change) std::memcpy(was.data(), top + at, w * 4);
    auto [first, last] = core::compose::MergeRow(top + at, under + at, scratch.data(), w);
    if (first <= last) {
      if (change)
        change->journal.Keep(static_cast<int>(first), static_cast<int>(y), static_cast<int>(last - first + 1),
                             was.data() + first * 4);
      minX = std::min(minX, first);
      maxX = std::max(maxX, last);
      minY = std::min(minY, y);
      maxY = y;
    }
  }
  if (minX <= maxX && minY <= maxY)
    MarkPending(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX + 1), static_cast<int>(maxY + 1));
  Upload();
  return true;
}

void Masking::Update() {
  if (!stroking_) return;
  // The stroke goes on while its finger is down, and through the frame it
  // lifts (that frame's last moves may still paint); the same finger
  // pressing again in a later frame is a new press.
  for (int i = 0, n = core::Input::TouchCount(); i < n; ++i) {
    core::Touch t = core::Input::GetTouch(i);
    if (t.fingerId != lastPress.pointerId) continue;
    if (t.phase != core::PointerPhase::Began || strokeFrame_ == core::Time::FrameCount()) return;
    break;
  }
  EndStroke();
}

void Masking::EndStroke() {
  if (!stroking_) return;
  stroking_ = false;
  // The rest of a press that goes on paints from where it is, joined to nothing.
  lastPress = {};
  MaskChange done = std::move(stroke_);
  stroke_ = {};
  if (done.mask) done.journal.Seal(done.mask->RawData());
  if (!done.journal.Empty()) strokeEnded.Raise(done);
}

bool Masking::PutBack(const MaskChange& change) {
  core::RawImage* layer = change.layer.Get();
  Texture2D* mask = change.mask.get();
  if (!layer || !mask || mask->Width() != change.journal.Width() || mask->Height() != change.journal.Height())
    return false;
  EndStroke();
  const bool current = change.mask == tex;
  if (current) Upload();
  PixelRect r = change.journal.Restore(WritableBytes(*mask));
  if (!r.Empty()) mask->MarkDirty(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  mask->Apply();
  return true;
}

Masking::LayerMemory Masking::Remembers(const core::RawImage* rawMsk) {
  if (Layer* l = Remembered(rawMsk)) return {true, l->tex, l->maskTexture};
  return {};
}

void Masking::Recall(core::RawImage* rawMsk, const LayerMemory& memory) {
  if (!rawMsk) return;
  EndStroke();
  const bool current = rawImage.Get() == rawMsk;
  if (current) Upload();
  if (!memory.known || !memory.tex) {
    // Never set up before: the next use starts from what the layer shows.
    std::erase_if(layers_, [rawMsk](const Layer& l) { return l.mask.Get() == rawMsk; });
    if (current) {
      rawImage.Reset();
      tex.reset();
      texWidth = texHeight = 0;
    }
  } else {
    Layer* l = Remembered(rawMsk);
    if (!l) l = &layers_.emplace_back(Layer{core::Ref<core::RawImage>(rawMsk), nullptr, nullptr});
    l->tex = memory.tex;
    l->maskTexture = memory.maskTexture;
    if (current) Paint(memory.tex, memory.maskTexture);
  }
  pendingX0 = pendingY0 = pendingX1 = pendingY1 = 0;
  lastPress = {};
}

std::shared_ptr<Texture2D> Masking::AlphaBlend(const std::shared_ptr<Texture2D>& aBottom,
                                               const std::shared_ptr<Texture2D>& aTop) {
  if (!aBottom || !aTop) {
    Log::Warning("Masking: AlphaBlend needs two textures");
    return nullptr;
  }
  const size_t count = static_cast<size_t>(aTop->Width()) * static_cast<size_t>(aTop->Height());
  if (static_cast<size_t>(aBottom->Width()) * static_cast<size_t>(aBottom->Height()) < count) {
    Log::Warning("Masking: AlphaBlend bottom texture has fewer pixels than the top");
    return nullptr;
  }
  auto out = std::make_shared<Texture2D>(aTop->Width(), aTop->Height());
  const uint8_t* t = aTop->RawData().data();
  const uint8_t* b = aBottom->RawData().data();
  uint8_t* r = out->MutableRawData().data();
  const size_t w = static_cast<size_t>(aTop->Width());
  for (size_t at = 0; at < count * 4; at += w * 4) core::compose::Row(t + at, b + at, r + at, w);
  return out;
}

}  // namespace makeover
