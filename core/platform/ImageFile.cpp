#include "core/platform/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>
#include <string>
#include <system_error>

#include "core/render/Texture2D.h"
#include "core/util/Log.h"

namespace core {
namespace fs = std::filesystem;

namespace {
constexpr int kMaxSide = 16384;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

std::shared_ptr<Texture2D> LoadImageFile(const fs::path& file, int w, int h) {
  std::string ext = file.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  SurfacePtr loaded;
  if (ext == ".svg") {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw) {
      loaded.reset(IMG_LoadSizedSVG_RW(rw, std::max(0, w), std::max(0, h)));
      SDL_RWclose(rw);
    }
  } else {
    loaded.reset(IMG_Load(file.c_str()));
  }
  if (!loaded) {
    Log::Warning("image: cannot read " + file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
    Log::Warning("image: unusable size " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h) + " of " +
                 file.string());
    return nullptr;
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    Log::Warning("image: cannot convert " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(rgba->w, rgba->h);
  std::vector<uint8_t>& bytes = tex->MutableRawData();
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Files are stored top row first; textures bottom row first.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&bytes[static_cast<size_t>(rgba->h - 1 - y) * row], src + static_cast<size_t>(y) * rgba->pitch, row);
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  return tex;
}

bool WritePngFile(const fs::path& file, const unsigned char* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) {
    Log::Error("screenshot: nothing to write to " + file.string());
    return false;
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    Log::Error("screenshot: " + std::string(SDL_GetError()));
    return false;
  }
  // Encode into memory first: libpng through a stdio file does not report a
  // full disk, so the bytes are written with checked calls of our own.
  std::vector<unsigned char> png;
  SDL_RWops* sink = SDL_AllocRW();
  if (!sink) {
    Log::Error("screenshot: " + std::string(SDL_GetError()));
    return false;
  }
  sink->hidden.unknown.data1 = &png;
  sink->write = [](SDL_RWops* rw, const void* ptr, size_t size, size_t num) -> size_t {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(ptr);
    out->insert(out->end(), bytes, bytes + size * num);
    return num;
  };
  sink->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
  };
  sink->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  if (IMG_SavePNG_RW(surface.get(), sink, 1) != 0 || png.empty()) {
    Log::Error("screenshot: cannot encode " + file.string() + ": " + IMG_GetError());
    return false;
  }
  // A unique temporary name: two saves of the same file may run at once.
  static std::atomic<unsigned> counter{0};
  fs::path tmp = file;
  tmp += ".tmp" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool written = fd >= 0;
  for (size_t done = 0; written && done < png.size();) {
    ssize_t n = ::write(fd, png.data() + done, png.size() - done);
    if (n <= 0) written = false;
    else done += static_cast<size_t>(n);
  }
  if (written && ::fsync(fd) != 0) written = false;
  int err = errno;
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) {
    Log::Error("screenshot: cannot write " + tmp.string() + ": " + std::strerror(err));
    std::error_code ec;
    fs::remove(tmp, ec);
    return false;
  }
  std::error_code ec;
  fs::rename(tmp, file, ec);
  if (ec) {
    Log::Error("screenshot: cannot rename into " + file.string() + ": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace core
