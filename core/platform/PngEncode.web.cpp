/*
 * Gathers all rows into one RGBA buffer, wraps it in an SDL surface and has SDL_image write that
 * through a custom SDL_RWops whose callbacks append to the caller's vector. The surface borrows
 * the buffer's pixels, so the buffer is declared first and outlives it.
 */
#include "core/platform/PngEncode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "core/platform/SurfacePtr.h"

namespace core {

// The page's SDL_image writes PNG with its own encoder and takes a whole
// surface: the rows are gathered first.
bool EncodePng(int width, int height, const PngRows& rows, std::vector<unsigned char>& png, std::string& why) {
  png.clear();
  if (width <= 0 || height <= 0) {
    why = "an empty picture";
    return false;
  }
  const size_t pitch = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> rgba(pitch * static_cast<size_t>(height));
  for (int y = 0; y < height; y += kPngBandRows)
    if (!rows(y, std::min(kPngBandRows, height - y), rgba.data() + pitch * static_cast<size_t>(y))) {
      why = "the picture's rows could not be read";
      return false;
    }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, static_cast<int>(pitch),
                                                        SDL_PIXELFORMAT_RGBA32));
  SDL_RWops* sink = surface ? SDL_AllocRW() : nullptr;
  if (!sink) {
    why = SDL_GetError();
    return false;
  }
  sink->hidden.unknown.data1 = &png;
  // SDL expects the number of objects written, not bytes, so num is returned after size * num
  // bytes are appended.
  sink->write = [](SDL_RWops* rw, const void* ptr, size_t size, size_t num) -> size_t {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(ptr);
    out->insert(out->end(), bytes, bytes + size * num);
    return num;
  };
  // Offset and origin are ignored: the reply is the length so far, which answers a position query
  // but moves nothing.
  sink->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
  };
  sink->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  // The final 1 makes SDL_image close the sink, and that close callback frees it.
  if (IMG_SavePNG_RW(surface.get(), sink, 1) != 0 || png.empty()) {
    why = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace core
