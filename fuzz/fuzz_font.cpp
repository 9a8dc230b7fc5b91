// Font files (.ttf, .otf, .ttc): any bytes. A file is refused with a line,
// or gives a font that measures and draws text in both languages.
// fuzz-libs: core
#include <cmath>

#include "FuzzSupport.h"
#include "core/render/Font.h"
#include "core/render/Texture2D.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::ScratchDir() / "font.ttf";
  fuzz::WriteFile(file, data, size);
  auto font = core::Font::FromFile(file, size > 0 ? data[0] % 2 : 0);
  if (!font) return 0;
  core::TextSettings s;
  s.pixelSize = 18;
  s.wrapWidth = 120;
  const char* text = "签到领好礼 Sign in\nMakeover Party";
  const core::Vector2 m = font->Measure(text, s);
  FUZZ_CHECK(std::isfinite(m.x) && std::isfinite(m.y) && m.x >= 0 && m.y >= 0, "a measure is a size");
  FUZZ_CHECK(font->LineHeight(18) >= 0, "a line height");
  core::TextBlock block = font->Render(text, s);
  if (block.texture)
    FUZZ_CHECK(block.texture->Width() > 0 && block.texture->Height() > 0 && block.texture->Width() <= 8192,
               "a drawn block has a sensible size");
  font->HasGlyph(U'签');
  return 0;
}
