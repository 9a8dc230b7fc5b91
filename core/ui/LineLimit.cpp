#include "core/ui/LineLimit.h"

#include <algorithm>
#include <vector>

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/scene/Transform.h"
#include "core/ui/Text.h"

namespace core {

MAKEOVER_COMPONENT(LineLimit, t) { t.Field("maxLines", &LineLimit::maxLines); }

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

float HeightOf(Text& t, std::string candidate) {
  t.text = std::move(candidate);
  return t.PreferredHeight();
}

}  // namespace

std::string LineLimit::Fit(Text& text, const std::string& full, int lines) {
  const std::string before = text.text;
  lines = std::max(1, lines);
  std::string tall = "A";
  for (int i = 1; i < lines; ++i) tall += "\nA";
  const float limit = HeightOf(text, tall) + 0.5f;
  std::string out = full;
  if (HeightOf(text, full) > limit) {
    // The longest start that fits, found by halving over character starts.
    std::vector<size_t> starts = CharStarts(full);
    auto cut = [&](size_t n) {
      std::string s = full.substr(0, starts[n]);
      while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
      return s + kEllipsis;
    };
    size_t lo = 0, hi = starts.size() - 1;  // cut(lo) fits (or lo is 0), cut(hi) does not
    while (hi - lo > 1) {
      size_t mid = (lo + hi) / 2;
      if (HeightOf(text, cut(mid)) <= limit) lo = mid;
      else hi = mid;
    }
    out = cut(lo);
  }
  text.text = before;
  return out;
}

void LineLimit::LateUpdate() {
  Text* t = Object().GetComponent<Text>();
  if (!t) return;
  float width = GetTransform().LocalRect().width;
  if (t->text == shown_ && width == width_) return;
  if (t->text != shown_) full_ = t->text;  // set by someone else since
  width_ = width;
  shown_ = Fit(*t, full_, maxLines);
  t->text = shown_;
}

}  // namespace core
