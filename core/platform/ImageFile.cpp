#include "core/platform/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <cstring>
#include <vector>
#include <string>
#include <system_error>
#include <utility>

#include "core/platform/ArtCache.h"
#include "core/platform/PngEncode.h"
#include "core/render/Texture2D.h"
#include "core/util/FileRead.h"
#include "core/util/Log.h"
#include "core/platform/SurfacePtr.h"

namespace core {
namespace fs = std::filesystem;

namespace {
// No asset of ours is larger; a bigger claim is a broken file.


uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

// The PNG's size from its header, after checking that every chunk lies
// inside the bytes and IEND ends them: the decoder's reader does not stop at
// the end of its input, so a chunk claiming more bytes than are left would
// keep it reading the same bytes forever.
bool PngSize(const uint8_t* b, size_t n, uint32_t& w, uint32_t& h, std::string& why) {
  static constexpr uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 33 || std::memcmp(b, kSig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  w = Be32(b + 16);
  h = Be32(b + 20);
  for (size_t pos = 8; pos + 12 <= n;) {
    const uint32_t len = Be32(b + pos);
    if (len > n - pos - 12) break;
    if (std::memcmp(b + pos + 4, "IEND", 4) == 0) return true;
    pos += 12 + len;
  }
  why = "broken PNG (a chunk runs past the end, or no IEND)";
  w = h = 0;
  return true;
}

// Walks the JPEG markers up to the first frame header.
bool JpegSize(const uint8_t* b, size_t n, uint32_t& w, uint32_t& h) {
  if (n < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF) return false;
  size_t pos = 2;
  while (pos + 4 <= n) {
    if (b[pos] != 0xFF) return false;
    uint8_t m = b[pos + 1];
    if (m == 0xFF) { ++pos; continue; }
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) { pos += 2; continue; }
    if (m == 0xD9 || m == 0xDA) return false;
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

bool CheckPictureBytes(const uint8_t* bytes, size_t size, int maxSide, bool& png, std::string& error) {
  uint32_t w = 0, h = 0;
  std::string why;
  png = PngSize(bytes, size, w, h, why);
  bool jpeg = !png && JpegSize(bytes, size, w, h);
  if (!png && !jpeg) {
    error = "not a PNG or JPEG picture";
    return false;
  }
  if (!why.empty()) {
    error = why;
    return false;
  }
  if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxSide) || h > static_cast<uint32_t>(maxSide)) {
    error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " refused";
    return false;
  }
  return true;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of attribute `name` in the tag text `tag` (between "<svg" and
// ">"); empty when absent.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = 0; (at = tag.find(name, at)) != std::string_view::npos; at += name.size()) {
    if (at == 0 || !IsSpace(tag[at - 1])) continue;
    size_t p = at + name.size();
    while (p < tag.size() && IsSpace(tag[p])) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && IsSpace(tag[p])) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    const char quote = tag[p];
    const size_t end = tag.find(quote, p + 1);
    if (end == std::string_view::npos) return {};
    return tag.substr(p + 1, end - p - 1);
  }
  return {};
}

// A length in pixels at 96 dpi, as the SVG reader converts it; 0 for
// percentages (relative to nothing at the root) and what is not a number.
double Length(std::string_view v) {
  while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
  std::string text(v.substr(0, 64));
  char* end = nullptr;
  const double n = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(n)) return 0;
  std::string_view unit(end);
  while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
  if (unit.empty() || unit == "px") return n;
  if (unit == "pt") return n * 96.0 / 72.0;
  if (unit == "pc") return n * 96.0 / 6.0;
  if (unit == "mm") return n * 96.0 / 25.4;
  if (unit == "cm") return n * 96.0 / 2.54;
  if (unit == "in") return n * 96.0;
  if (unit == "em") return n * 12.0;
  if (unit == "ex") return n * 12.0 * 0.52;
  return 0;
}

}  // namespace

bool SvgDeclaredSize(std::string_view text, double& width, double& height, std::string& why) {
  size_t at = 0;
  for (;;) {
    at = text.find("<svg", at);
    if (at == std::string_view::npos) {
      why = "no <svg> element";
      return false;
    }
    if (at + 4 < text.size() && (IsSpace(text[at + 4]) || text[at + 4] == '>' || text[at + 4] == '/')) break;
    at += 4;
  }
  const size_t close = text.find('>', at);
  if (close == std::string_view::npos) {
    why = "the <svg> element is not closed";
    return false;
  }
  const std::string_view tag = text.substr(at + 4, close - at - 4);
  double w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
  if (!(w > 0) || !(h > 0)) {
    // The view box: min-x min-y width height.
    std::string box(Attribute(tag, "viewBox").substr(0, 256));
    for (char& c : box)
      if (c == ',') c = ' ';
    double v[4] = {};
    const char* p = box.c_str();
    int n = 0;
    for (; n < 4; ++n) {
      char* end = nullptr;
      v[n] = std::strtod(p, &end);
      if (end == p || !std::isfinite(v[n])) break;
      p = end;
    }
    if (n == 4) {
      if (!(w > 0)) w = v[2];
      if (!(h > 0)) h = v[3];
    }
  }
  if (!(w > 0) || !(h > 0)) {
    why = "no usable size (width, height or viewBox)";
    return false;
  }
  width = w;
  height = h;
  return true;
}

namespace {

// Bytes of a picture file; empty with `why` when it cannot be read.
std::string ReadPictureFile(const fs::path& file, std::string& why) {
  constexpr size_t kMaxFileBytes = 64u << 20;
  std::string bytes;
  if (int err = ReadWholeFile(file, kMaxFileBytes, bytes); err != 0) why = ReadErrorText(err, kMaxFileBytes);
  else if (bytes.empty()) why = "empty file";
  return bytes;
}

// The pixel size to draw an SVG at for a request of w x h (0 = follow the
// other side, 0 x 0 = its own size), from the size it declares. Both sides
// always go to the rasteriser, so what it draws stays inside them whatever
// the file says.
bool SvgTargetSize(const std::string& bytes, int w, int h, int& tw, int& th, std::string& why) {
  double sw = 0, sh = 0;
  if (!SvgDeclaredSize(bytes, sw, sh, why)) return false;
  if (sw > kMaxPictureSide || sh > kMaxPictureSide) {
    why = "declared size " + std::to_string(static_cast<long long>(std::min(sw, 1e15))) + "x" +
          std::to_string(static_cast<long long>(std::min(sh, 1e15))) + " refused";
    return false;
  }
  double fw = w, fh = h;
  if (w <= 0 && h <= 0) {
    fw = sw;
    fh = sh;
  } else if (h <= 0) {
    fh = w * sh / sw;
  } else if (w <= 0) {
    fw = h * sw / sh;
  }
  if (!(fw <= kMaxPictureSide && fh <= kMaxPictureSide)) {
    why = "drawn size refused";
    return false;
  }
  tw = std::max(1, static_cast<int>(std::ceil(fw)));
  th = std::max(1, static_cast<int>(std::ceil(fh)));
  // One side given: the other gets a pixel of room so the given one binds.
  if (h <= 0 && th < kMaxPictureSide) ++th;
  else if (w <= 0 && h > 0 && tw < kMaxPictureSide) ++tw;
  return true;
}
}  // namespace

std::shared_ptr<Texture2D> LoadImageFile(const fs::path& file, int w, int h) {
  std::string ext = file.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  SurfacePtr loaded;
  std::string why;
  const std::string bytes = ReadPictureFile(file, why);
  std::pair<int, int> svgSize{0, 0};  // drawn from an SVG at this size
  if (ext == ".svg") {
    // The size is checked from the file's own claim before anything is drawn.
    int tw = 0, th = 0;
    if (why.empty() && (w > kMaxPictureSide || h > kMaxPictureSide)) why = "asked for more than " + std::to_string(kMaxPictureSide) + " px";
    if (why.empty()) SvgTargetSize(bytes, w, h, tw, th, why);
    if (!why.empty()) {
      Log::Warning("image: cannot read " + file.string() + ": " + why);
      return nullptr;
    }
    if (auto drawn = ArtCache::Find(bytes, tw, th)) return drawn;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw) {
      loaded.reset(IMG_LoadSizedSVG_RW(rw, tw, th));
      SDL_RWclose(rw);
    }
    svgSize = {tw, th};
  } else {
    // The size is checked from the header before anything is decoded.
    bool png = false;
    if (why.empty())
      CheckPictureBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kMaxPictureSide, png, why);
    if (!why.empty()) {
      Log::Warning("image: cannot read " + file.string() + ": " + why);
      return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw) {
      loaded.reset(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
      SDL_RWclose(rw);
    }
  }
  if (!loaded) {
    Log::Warning("image: cannot read " + file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxPictureSide || loaded->h > kMaxPictureSide) {
    Log::Warning("image: unusable size " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h) + " of " +
                 file.string());
    return nullptr;
  }
  // Drawn SVGs and most PNGs come as RGBA already: their rows are copied as
  // they are, without a converted copy of the whole picture in between.
  SurfacePtr converted;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) {
      Log::Warning("image: cannot convert " + file.string() + ": " + SDL_GetError());
      return nullptr;
    }
    loaded.reset();
  }
  SDL_Surface* rgba = converted ? converted.get() : loaded.get();
  auto tex = std::make_shared<Texture2D>(rgba->w, rgba->h);
  std::vector<uint8_t>& pixels = tex->MutableRawData();
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Files are stored top row first; textures bottom row first.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(rgba->h - 1 - y) * row], src + static_cast<size_t>(y) * rgba->pitch, row);
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  if (svgSize.first > 0) ArtCache::Store(bytes, svgSize.first, svgSize.second, *tex);
  return tex;
}

std::shared_ptr<Texture2D> LoadReloadableImage(const fs::path& file, int w, int h) {
  Texture2D::Source source = [file, w, h] { return LoadImageFile(file, w, h); };
  std::string ext = file.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string why;
  const std::string bytes = ext == ".svg" ? ReadPictureFile(file, why) : std::string();
  int tw = 0, th = 0, pw = 0, ph = 0;
  const bool svg = !bytes.empty() && w <= kMaxPictureSide && h <= kMaxPictureSide && SvgTargetSize(bytes, w, h, tw, th, why);
  if (svg && ArtCache::Peek(bytes, tw, th, pw, ph)) return Texture2D::Deferred(pw, ph, std::move(source));
  auto tex = LoadImageFile(file, w, h);
  if (!tex) return nullptr;
  tex->SetSource(std::move(source));
  if (svg && ArtCache::Peek(bytes, tw, th, pw, ph)) tex->DropReloadableBytes();
  return tex;
}

bool WritePngFile(const fs::path& file, const unsigned char* rgba, int width, int height) {
  if (!rgba) {
    Log::Error("screenshot: nothing to write to " + file.string());
    return false;
  }
  return WritePngFile(file, width, height, PngRowsOf(rgba, std::max(width, 0)));
}

bool WritePngFile(const fs::path& file, int width, int height, const PngRows& rows) {
  if (width <= 0 || height <= 0) {
    Log::Error("screenshot: nothing to write to " + file.string());
    return false;
  }
  // Encode into memory first: libpng through a stdio file does not report a
  // full disk, so the bytes are written with checked calls of our own.
  std::vector<unsigned char> png;
  if (std::string why; !EncodePng(width, height, rows, png, why)) {
    Log::Error("screenshot: cannot encode " + file.string() + ": " + why);
    return false;
  }
  return WritePngBytes(file, png);
}

bool WritePngBytes(const fs::path& file, const std::vector<unsigned char>& png) {
  if (png.empty()) {
    Log::Error("screenshot: nothing to write to " + file.string());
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

namespace core {

std::vector<unsigned char> ShrinkRgba(const unsigned char* rgba, int width, int height, int maxWidth, int& outW,
                                      int& outH, int channels) {
  outW = std::max(1, std::min(maxWidth, width));
  outH = std::max(1, static_cast<int>(static_cast<long long>(height) * outW / std::max(width, 1)));
  std::vector<unsigned char> out(static_cast<size_t>(outW) * outH * 4);
  for (int y = 0; y < outH; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * height / outH);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * height / outH));
    for (int x = 0; x < outW; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * width / outW);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * width / outW));
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const unsigned char* p = rgba + (static_cast<size_t>(sy) * width + x0) * channels;
        for (int sx = x0; sx < x1; ++sx, p += channels)
          for (int c = 0; c < 4; ++c) sum[c] += c < channels ? p[c] : 255u;
      }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      unsigned char* q = out.data() + (static_cast<size_t>(y) * outW + x) * 4;
      for (int c = 0; c < 4; ++c) q[c] = static_cast<unsigned char>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace core
