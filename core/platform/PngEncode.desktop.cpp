/*
 * Turns RGBA rows into a PNG in memory with libpng, asking the callback for one band at a time so
 * a single band buffer serves the whole picture. Encoded bytes reach the caller's vector through
 * Append, and errors go to OnError; both find their target in the Sink that EncodePng keeps on its
 * stack.
 */
#include "core/platform/PngEncode.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace core {
namespace {

struct Sink {
  std::vector<unsigned char>* out;
  std::string error;
};

void Append(png_structp p, png_bytep data, size_t size) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(p));
  sink->out->insert(sink->out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// libpng requires that an error handler never return, so the message is saved before the jump
// lands in EncodePng's setjmp branch.
void OnError(png_structp p, png_const_charp message) {
  static_cast<Sink*>(png_get_error_ptr(p))->error = message ? message : "libpng error";
  png_longjmp(p, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

// libpng's defaults, as SDL_image saves a surface: the same file bytes as
// the pictures saved before rows came in bands.
bool EncodePng(int width, int height, const PngRows& rows, std::vector<unsigned char>& png, std::string& why) {
  png.clear();
  if (width <= 0 || height <= 0) {
    why = "an empty picture";
    return false;
  }
  Sink sink{&png, {}};
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
  png_infop info = p ? png_create_info_struct(p) : nullptr;
  if (!info) {
    // Also reached with p null, which libpng's destroy call accepts.
    png_destroy_write_struct(&p, nullptr);
    why = "out of memory";
    return false;
  }
  const int band = std::min(kPngBandRows, height);
  // Outside the jump's reach: its destructor must run whatever happens.
  std::vector<unsigned char> buffer(static_cast<size_t>(width) * 4 * static_cast<size_t>(band));
  bool rowsOk = true;
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_write_struct(&p, &info);
    why = sink.error;
    return false;
  }
  png_set_write_fn(p, &sink, Append, NoFlush);
  png_set_IHDR(p, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(p, info);
  for (int y = 0; y < height && rowsOk; y += band) {
    // A height of 150 gives bands at rows 0, 64 and 128, holding 64, 64 and 22 rows.
    const int count = std::min(band, height - y);
    rowsOk = rows(y, count, buffer.data());
    for (int i = 0; i < count && rowsOk; ++i) png_write_row(p, buffer.data() + static_cast<size_t>(i) * width * 4);
  }
  if (rowsOk) png_write_end(p, info);
  png_destroy_write_struct(&p, &info);
  if (!rowsOk) {
    why = "the picture's rows could not be read";
    png.clear();
    return false;
  }
  return true;
}

}  // namespace core
