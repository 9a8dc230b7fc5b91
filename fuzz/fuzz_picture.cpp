// Downloaded picture bytes (advertisement pictures, cross-promotion icons):
// any body is refused with a reason or becomes a texture no larger than the
// cap, with exactly its pixels' bytes.
// fuzz-libs: core
#include <string>

#include "FuzzSupport.h"
#include "core/net/Http.h"
#include "core/render/Texture2D.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kMaxSide = 512;  // small, so big claims are refused early and runs stay fast
  std::string error;
  auto tex = core::DecodePicture(data, size, kMaxSide, error);
  if (!tex) {
    FUZZ_CHECK(!error.empty(), "a refused picture says why");
    return 0;
  }
  FUZZ_CHECK(tex->Width() > 0 && tex->Height() > 0, "a picture has pixels");
  FUZZ_CHECK(tex->Width() <= kMaxSide && tex->Height() <= kMaxSide, "the size cap holds");
  FUZZ_CHECK(tex->RawData().size() == static_cast<size_t>(tex->Width()) * tex->Height() * 4,
             "RGBA bytes of every pixel");
  return 0;
}
