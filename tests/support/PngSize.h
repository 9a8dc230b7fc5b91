#pragma once
// The width and height a PNG file's header says; {0, 0} for anything else.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace support {

inline std::pair<int, int> PngSize(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string b{std::istreambuf_iterator<char>(in), {}};
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto u32 = [&](size_t at) {
    int v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  return {u32(16), u32(20)};
}

}  // namespace support
