// Draws the game's SVG icon as PNG at the sizes desktops look for
// (build time only): render-icon ICON.svg OUTDIR SIZE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/ImageFile.h"
#include "core/render/Texture2D.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: render-icon ICON.svg OUTDIR SIZE...\n", stderr);
    return 2;
  }
  std::filesystem::path out = argv[2];
  std::filesystem::create_directories(out);
  for (int i = 3; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    auto tex = core::LoadImageFile(argv[1], size, size);
    if (!tex || tex->Width() != size || tex->Height() != size) {
      std::fprintf(stderr, "render-icon: cannot draw %s at %d\n", argv[1], size);
      return 1;
    }
    // Texture rows run bottom first; PNG rows top first.
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        core::Color32 c = tex->GetPixel32(x, size - 1 - y);
        unsigned char* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    if (!core::WritePngFile(out / (std::to_string(size) + ".png"), rgba.data(), size, size)) return 1;
  }
  return 0;
}
