// The font-independent half of text: alignment names and the data-file
// readers. Rasterisation lives in core/platform/SdlFont.cpp.
#include "core/render/Font.h"

#include <array>

#include "core/assets/Resources.h"

namespace core {
namespace {
// Indexed by the enumerator's value: TextAnchorName and ParseTextAnchor cast between the two, so
// the order here must follow TextAnchor.
constexpr std::array<const char*, 9> kAnchorNames = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

Vector2 AnchorFraction(TextAnchor a) {
  // The enumerators run row by row from the top left, three to a row: the remainder is the column,
  // the quotient the row counted from the top. MiddleRight is 5, so column 2 gives x = 1 and row 1
  // gives y = 0.5.
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

const char* TextAnchorName(TextAnchor a) {
  auto i = static_cast<size_t>(a);
  return i < kAnchorNames.size() ? kAnchorNames[i] : "UpperLeft";
}

bool ParseTextAnchor(std::string_view name, TextAnchor& out) {
  for (size_t i = 0; i < kAnchorNames.size(); ++i)
    if (name == kAnchorNames[i]) {
      out = static_cast<TextAnchor>(i);
      return true;
    }
  return false;
}

bool FieldCodec<TextAnchor>::Read(const Json& j, TextAnchor& out, FieldContext&, std::string& err) {
  if (j.is_string() && ParseTextAnchor(j.get<std::string>(), out)) return true;
  err = "expected an alignment such as \"MiddleCenter\" (Upper/Middle/Lower + Left/Center/Right)";
  return false;
}

bool FieldCodec<std::shared_ptr<Font>>::Read(const Json& j, std::shared_ptr<Font>& out, FieldContext&,
                                             std::string& err) {
  if (j.is_null()) { out.reset(); return true; }
  if (!j.is_string()) { err = "expected a font path"; return false; }
  // Loaded into a local first, so a path that fails leaves the caller's font as it was.
  auto f = Resources::LoadFont(j.get<std::string>());
  if (!f) { err = "no font at \"" + j.get<std::string>() + "\""; return false; }
  out = std::move(f);
  return true;
}

}  // namespace core
