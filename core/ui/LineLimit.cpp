#include "core/ui/LineLimit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/data/Registry.h"
#include "core/render/Font.h"
#include "core/scene/SceneObject.h"
#include "core/scene/Transform.h"
#include "core/ui/Canvas.h"
#include "core/ui/Text.h"

namespace core {

void LineLimit::Describe(TypeBuilder<LineLimit>& t) { t.Field("maxLines", &LineLimit::maxLines); }

namespace {

constexpr const char* kEllipsis = "\u2026";

// Byte offsets where UTF-8 characters start, and the end.
std::vector<size_t> CharStarts(const std::string& s) {
  std::vector<size_t> out;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
  out.push_back(s.size());
  return out;
}

}  // namespace

std::string LineLimit::Fit(const Text& text, const std::string& full, int lines, float scale) {
  std::shared_ptr<Font> font = text.font ? text.font : Font::Default();
  if (!font || full.empty()) return full;
  // Measured as the text is drawn: in screen pixels at the canvas's scale.
  TextSettings s;
  s.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
  s.alignment = text.alignment;
  s.wrapWidth = std::max(1.0f, text.GetTransform().LocalRect().width * scale);
  s.lineSpacing = text.lineSpacing;
  std::string tall = "A";
  for (int i = 1; i < std::max(1, lines); ++i) tall += "\nA";
  const float limit = font->Measure(tall, s).y + 0.5f;
  if (font->Measure(full, s).y <= limit) return full;
  // The longest start that fits, found by halving over character starts.
  std::vector<size_t> starts = CharStarts(full);
  auto cut = [&](size_t n) {
    std::string c = full.substr(0, starts[n]);
    while (!c.empty() && (c.back() == ' ' || c.back() == '\n')) c.pop_back();
    return c + kEllipsis;
  };
  size_t lo = 0, hi = starts.size() - 1;  // cut(lo) fits (or lo is 0), cut(hi) does not
  while (hi - lo > 1) {
    size_t mid = (lo + hi) / 2;
    if (font->Measure(cut(mid), s).y <= limit) lo = mid;
    else hi = mid;
  }
  return cut(lo);
}

void LineLimit::LateUpdate() {
  Text* t = Object().GetComponent<Text>();
  if (!t) return;
  const Canvas* canvas = Canvas::Of(Object());
  float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
  float width = GetTransform().LocalRect().width;
  if (t->text == shown_ && width == width_ && scale == scale_) return;
  if (t->text != shown_) full_ = t->text;  // set by someone else since
  width_ = width;
  scale_ = scale;
  shown_ = Fit(*t, full_, maxLines, scale);
  t->text = shown_;
}

}  // namespace core
