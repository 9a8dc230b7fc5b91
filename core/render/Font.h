#pragma once
// Fonts and text rasterisation. A laid-out text becomes one white-on-clear
// texture that widgets draw tinted, so unchanged text costs one quad.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/Registry.h"
#include "core/math/Math.h"

namespace core {

class Texture2D;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
// Horizontal part: 0 left, 0.5 centre, 1 right; vertical: 0 bottom, 1 top.
Vector2 AnchorFraction(TextAnchor a);
const char* TextAnchorName(TextAnchor a);
bool ParseTextAnchor(std::string_view name, TextAnchor& out);

struct TextSettings {
  int pixelSize = 14;                // em size in pixels
  TextAnchor alignment = TextAnchor::UpperLeft;  // lines align among themselves by it
  float wrapWidth = 0;               // pixels; 0 = no wrapping
  float lineSpacing = 1;             // multiple of the font's line height
};

struct TextBlock {
  std::shared_ptr<Texture2D> texture;  // null for empty text
  Vector2 size;                        // pixels of the laid-out block
  int lineCount = 0;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A font that shows Chinese and English, found through fontconfig; null
  // (with one log line) when the system has none.
  static std::shared_ptr<Font> Default();
  // A font file (.ttf, .otf, .ttc); null with a log line when it cannot open.
  static std::shared_ptr<Font> FromFile(const std::filesystem::path& file, int faceIndex = 0);

  const std::string& Name() const;
  bool HasGlyph(char32_t codepoint) const;
  // Height of one line at `pixelSize` (before line spacing).
  int LineHeight(int pixelSize) const;
  // Size of the block Render would make.
  Vector2 Measure(std::string_view utf8, const TextSettings& settings) const;
  TextBlock Render(std::string_view utf8, const TextSettings& settings) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// JSON: resource path of a font file under assets/, or null for the default.
template <>
struct FieldCodec<std::shared_ptr<Font>> {
  static bool Read(const Json& j, std::shared_ptr<Font>& out, FieldContext&, std::string& err);
};

template <>
struct FieldCodec<TextAnchor> {
  static bool Read(const Json& j, TextAnchor& out, FieldContext&, std::string& err);
};

}  // namespace core
