// Downloaded picture bytes into textures. Only PNG and JPEG: the sizes are
// read from the header first, so a small file that claims a huge picture is
// refused before anything is allocated for it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/net/Http.h"
#include "core/render/Texture2D.h"

namespace core {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

bool PngSize(const uint8_t* b, size_t n, uint32_t& w, uint32_t& h) {
  static constexpr uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 24 || std::memcmp(b, kSig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  w = Be32(b + 16);
  h = Be32(b + 20);
  return true;
}

// Walks the JPEG markers up to the first frame header.
bool JpegSize(const uint8_t* b, size_t n, uint32_t& w, uint32_t& h) {
  if (n < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF) return false;
  size_t pos = 2;
  while (pos + 4 <= n) {
    if (b[pos] != 0xFF) return false;
    uint8_t m = b[pos + 1];
    if (m == 0xFF) { ++pos; continue; }  // fill byte
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) { pos += 2; continue; }  // no length
    if (m == 0xD9 || m == 0xDA) return false;  // image data before any frame header
    size_t len = Be16(b + pos + 2);
    if (len < 2) return false;
    bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      if (pos + 9 > n) return false;
      h = Be16(b + pos + 5);
      w = Be16(b + pos + 7);
      return true;
    }
    pos += 2 + len;
  }
  return false;
}

}  // namespace

std::shared_ptr<Texture2D> DecodePicture(const uint8_t* bytes, size_t size, int maxSide, std::string& error) {
  if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    error = "empty body";
    return nullptr;
  }
  uint32_t w = 0, h = 0;
  bool png = PngSize(bytes, size, w, h);
  bool jpeg = !png && JpegSize(bytes, size, w, h);
  if (!png && !jpeg) {
    error = "not a PNG or JPEG picture";
    return nullptr;
  }
  if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxSide) || h > static_cast<uint32_t>(maxSide)) {
    error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " refused";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SurfacePtr loaded(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
  SDL_RWclose(rw);
  if (!loaded) {
    error = std::string("picture does not decode: ") + IMG_GetError();
    return nullptr;
  }
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > maxSide || loaded->h > maxSide) {
    error = "picture size refused";
    return nullptr;
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    error = std::string("picture does not convert: ") + SDL_GetError();
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(rgba->w, rgba->h);
  std::vector<uint8_t>& out = tex->MutableRawData();
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Files run top row first, textures bottom row first.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&out[static_cast<size_t>(rgba->h - 1 - y) * row], src + static_cast<size_t>(y) * rgba->pitch, row);
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  return tex;
}

}  // namespace core
