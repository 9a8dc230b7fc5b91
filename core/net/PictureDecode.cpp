// Downloaded picture bytes into textures. Only PNG and JPEG: the sizes are
// read from the header first, so a small file that claims a huge picture is
// refused before anything is allocated for it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/net/Http.h"
#include "core/platform/ImageFile.h"
#include "core/render/Texture2D.h"
#include "core/platform/SurfacePtr.h"

namespace core {
namespace {


}  // namespace

std::shared_ptr<Texture2D> DecodePicture(const uint8_t* bytes, size_t size, int maxSide, std::string& error) {
  if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    error = "empty body";
    return nullptr;
  }
  bool png = false;
  if (!CheckPictureBytes(bytes, size, maxSide, png, error)) return nullptr;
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
