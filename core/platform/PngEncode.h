#pragma once
// PNG encoding from rows handed over a band at a time, so a picture the
// size of the screen is never held whole beside its encoding.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace core {

// Fills `count` rows of RGBA (width * 4 bytes each, top row first) starting
// at row `y` into `into`; false stops the encoding.
using PngRows = std::function<bool(int y, int count, unsigned char* into)>;

// The rows of a picture held whole (width * 4 bytes a row, top row first).
inline PngRows PngRowsOf(const unsigned char* rgba, int width) {
  const size_t pitch = static_cast<size_t>(width) * 4;
  return [rgba, pitch](int y, int count, unsigned char* into) {
    std::memcpy(into, rgba + pitch * static_cast<size_t>(y), pitch * static_cast<size_t>(count));
    return true;
  };
}

// Rows asked for at most this many at a time.
constexpr int kPngBandRows = 64;

// The PNG of a width x height picture into `png`. False with `why` when the
// rows fail or the encoder does.
bool EncodePng(int width, int height, const PngRows& rows, std::vector<unsigned char>& png, std::string& why);

}  // namespace core
