#pragma once
// Picture files to and from texture bytes (RGBA, bottom row first).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/PngEncode.h"

namespace core {

class Texture2D;

// The largest side a picture may have, decoded, drawn or cached.
constexpr int kMaxPictureSide = 4096;

// PNG, JPEG or SVG; an SVG is rasterised to fit inside w x h keeping its
// aspect (0 x 0 = natural size; one of them 0 follows the other). Files are
// read whole up to 64 MiB; no side may pass 4096 px, for an SVG checked from
// the size it declares before it is drawn. Null with a log line on failure.
std::shared_ptr<Texture2D> LoadImageFile(const std::filesystem::path& file, int w = 0, int h = 0);
// The same picture, decoded again by LoadImageFile whenever its bytes are
// wanted after they went (Texture2D::SetSource). An SVG the art cache holds
// is not read at all until then; one just drawn into the cache gives its
// bytes up at once (reading them back is cheap). Null as LoadImageFile.
std::shared_ptr<Texture2D> LoadReloadableImage(const std::filesystem::path& file, int w = 0, int h = 0);
// Checks picture bytes before decoding: PNG (every chunk inside the bytes,
// up to IEND) or JPEG, no side above `maxSide`. False with `error` otherwise;
// `png` tells which kind it is.
bool CheckPictureBytes(const uint8_t* bytes, size_t size, int maxSide, bool& png, std::string& error);
// The size an SVG declares on its root element (width and height, else its
// viewBox), in pixels at 96 dpi. False with `why` when it declares none.
bool SvgDeclaredSize(std::string_view text, double& width, double& height, std::string& why);
// Writes `rgba` (top row first, width * 4 bytes per row) as PNG through a
// temporary file renamed into place. False with a log line on failure.
bool WritePngFile(const std::filesystem::path& file, const unsigned char* rgba, int width, int height);
// The same with the rows handed over a band at a time (PngRows), so the
// whole picture need not be held at once.
bool WritePngFile(const std::filesystem::path& file, int width, int height, const PngRows& rows);
// Bytes already encoded (EncodePng), written the same way.
bool WritePngBytes(const std::filesystem::path& file, const std::vector<unsigned char>& png);
// `rgba` (width * 4 bytes per row) scaled down to `maxWidth` keeping its
// aspect, each pixel the average of the box it covers; `outW` x `outH`, RGBA.
// With `channels` 3 the pixels are R, G, B and opaque.
std::vector<unsigned char> ShrinkRgba(const unsigned char* rgba, int width, int height, int maxWidth, int& outW,
                                      int& outH, int channels = 4);

}  // namespace core
