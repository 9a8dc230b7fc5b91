// SVG art as found in the assets folder: any bytes, drawn at the size asked
// for or at its own. It is refused with one line, or becomes a texture no
// larger than asked (and never past 4096 px), whatever size it claims.
// Input: two bytes of asked width and height (x 4 px, 0 = follow the other
// side or the file), then the file.
// fuzz-libs: core
#include <algorithm>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/platform/ImageFile.h"
#include "core/render/Texture2D.h"

// SDL_image 2.6 keeps the image it parsed when its reader finds no size in a
// file we let through (two 16-byte blocks, suppressed by tests/lsan.supp);
// its frames show only with the slow unwinder.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int w = data[0] * 4, h = data[1] * 4;
  const auto file = fuzz::ScratchDir() / "art.svg";
  fuzz::WriteFile(file, data + 2, size - 2);

  double dw = 0, dh = 0;
  std::string why;
  const bool declared = core::SvgDeclaredSize(
      std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), dw, dh, why);
  FUZZ_CHECK(declared ? dw > 0 && dh > 0 : !why.empty(), "a declared size is positive, or a reason is given");

  auto tex = core::LoadImageFile(file, w, h);
  if (!tex) return 0;
  FUZZ_CHECK(declared, "only art that declares its size is drawn");
  FUZZ_CHECK(tex->Width() > 0 && tex->Height() > 0, "a picture has pixels");
  FUZZ_CHECK(tex->Width() <= 4096 && tex->Height() <= 4096, "the size cap holds");
  // Drawn inside what was asked (a pixel of rounding allowed).
  if (w > 0) FUZZ_CHECK(tex->Width() <= w + 1, "no wider than asked");
  if (h > 0) FUZZ_CHECK(tex->Height() <= h + 1, "no taller than asked");
  FUZZ_CHECK(tex->RawData().size() == static_cast<size_t>(tex->Width()) * tex->Height() * 4, "RGBA bytes");
  return 0;
}
