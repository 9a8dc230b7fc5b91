#include "core/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/Engine.h"
#include "core/time/Time.h"
#include "core/util/Log.h"

namespace core {

namespace {
// Versions are unique across all textures of the run, so a texture made
// where a freed one lived never looks like its predecessor to a renderer.
std::atomic<uint64_t> g_versions{0};
uint64_t NextVersion() { return ++g_versions; }

Texture2D::Uploader& TextureUploader() {
  static Texture2D::Uploader uploader;
  return uploader;
}
bool g_uploadsHeld = false;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0), version_(NextVersion()) {
  MarkAllDirty();
}

const std::vector<uint8_t>& Texture2D::RawData() const {
  KeepBytes();
  return pixels_;
}

const std::vector<uint8_t>& Texture2D::PeekRawData() const {
  EnsureBytes();
  return pixels_;
}

std::vector<uint8_t>& Texture2D::MutableRawData() {
  MarkAllDirty();
  return pixels_;
}

void Texture2D::EnsureBytes() const {
  if (!pixels_.empty()) return;
  std::shared_ptr<Texture2D> again = source_ ? source_() : nullptr;
  if (again && again->width_ == width_ && again->height_ == height_ && again->pixels_.size() == ByteCount()) {
    pixels_.swap(again->pixels_);
    return;
  }
  Log::Warning("texture: \"" + name + "\" cannot be decoded again; it shows clear");
  pixels_.assign(ByteCount(), 0);
  ForgetMeasures();
}

void Texture2D::KeepBytes() const {
  EnsureBytes();
  keep_ = true;
}

void Texture2D::EditBytes() {
  KeepBytes();
  source_ = nullptr;  // the file no longer says what the bytes are
}

void Texture2D::Overwrite() {
  if (pixels_.empty()) pixels_.resize(ByteCount());
  keep_ = true;
  source_ = nullptr;
}

void Texture2D::DropBytesIfLoaded() {
  if (HasDirty()) return;
  DropReloadableBytes();
}

bool Texture2D::DropReloadableBytes() {
  // With a source the bytes are still what it decodes to: an edit or a
  // write forgets the source. Before the first upload the whole picture is
  // marked dirty; the upload on attaching sends it all anyway.
  if (!source_ || keep_ || pixels_.empty() || (gpu_ && HasDirty())) return false;
  // What drawing asks of a drawn picture stays known without the bytes; one
  // not drawn yet is measured when its first draw decodes it again.
  if (gpu_) {
    Measure();
    MeasureTiles();
    ContentBounds();
  }
  std::vector<uint8_t>().swap(pixels_);
  return true;
}

double Texture2D::UseClock() { return Engine::Exists() ? Time::RealTime() : 0; }

std::shared_ptr<Texture2D> Texture2D::Deferred(int width, int height, Source source) {
  auto t = std::make_shared<Texture2D>(1, 1);
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->pixels_.clear();
  t->source_ = std::move(source);
  t->keep_ = false;
  // All of it goes up with the first upload.
  t->dirtyX_ = t->dirtyY_ = 0;
  t->dirtyW_ = t->width_;
  t->dirtyH_ = t->height_;
  return t;
}

void Texture2D::SetSource(Source source) {
  source_ = std::move(source);
  keep_ = false;  // the bytes are what the source gives: nobody has read them as a layer yet
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  KeepBytes();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[4 * (static_cast<size_t>(x) + static_cast<size_t>(y) * width_)];
  return {p[0], p[1], p[2], p[3]};
}

Color Texture2D::GetPixel(int x, int y) const {
  Color32 c = GetPixel32(x, y);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  EditBytes();
  uint8_t* p = &pixels_[4 * (static_cast<size_t>(x) + static_cast<size_t>(y) * width_)];
  p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
  MarkDirty(x, y, 1, 1);
}

void Texture2D::SetPixel(int x, int y, Color c) {
  SetPixel32(x, y, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
}

bool Texture2D::LoadRawTextureData(const uint8_t* bytes, size_t size) {
  if (!bytes || size != ByteCount()) return false;
  Overwrite();
  std::memcpy(pixels_.data(), bytes, size);
  MarkAllDirty();
  return true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  KeepBytes();
  std::vector<Color32> out(static_cast<size_t>(width_) * height_);
  std::memcpy(out.data(), pixels_.data(), pixels_.size());
  return out;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
  if (colors.size() * 4 != ByteCount()) return;
  Overwrite();
  std::memcpy(pixels_.data(), colors.data(), pixels_.size());
  MarkAllDirty();
}

void Texture2D::MarkDirty(int x, int y, int w, int h) {
  EditBytes();
  ForgetMeasures();
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  if (x1 <= x0 || y1 <= y0) return;
  if (!HasDirty()) {
    dirtyX_ = x0; dirtyY_ = y0; dirtyW_ = x1 - x0; dirtyH_ = y1 - y0;
    return;
  }
  int ox1 = dirtyX_ + dirtyW_, oy1 = dirtyY_ + dirtyH_;
  dirtyX_ = std::min(dirtyX_, x0);
  dirtyY_ = std::min(dirtyY_, y0);
  dirtyW_ = std::max(ox1, x1) - dirtyX_;
  dirtyH_ = std::max(oy1, y1) - dirtyY_;
}

void Texture2D::Apply() {
  lastUpload_ = 0;
  if (!HasDirty()) return;
  if (gpu_) {
    gpu_->Upload(pixels_.data(), width_, height_, dirtyX_, dirtyY_, dirtyW_, dirtyH_);
    gpu_->SetFilter(filterMode);
  }
  lastUpload_ = static_cast<size_t>(dirtyW_) * dirtyH_ * 4;
  dirtyW_ = dirtyH_ = 0;
  version_ = NextVersion();
}

void Texture2D::Measure() const {
  if (measured_) return;
  EnsureBytes();
  bool clear = true, opaque = true;
  for (size_t i = 3; i < pixels_.size() && (clear || opaque); i += 4) {
    clear = clear && pixels_[i] == 0;
    opaque = opaque && pixels_[i] == 255;
  }
  allClear_ = clear;
  allOpaque_ = opaque;
  measured_ = true;
}

void Texture2D::MeasureTiles() const {
  if (tilesMeasured_) return;
  EnsureBytes();
  const int cols = (width_ + kCoverTile - 1) / kCoverTile, rows = (height_ + kCoverTile - 1) / kCoverTile;
  std::vector<uint8_t> clear(static_cast<size_t>(cols) * rows, 1), opaque(clear.size(), 1);
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = pixels_.data() + static_cast<size_t>(y) * width_ * 4;
    const size_t tileRow = static_cast<size_t>(y / kCoverTile) * cols;
    for (int tx = 0; tx < cols; ++tx) {
      uint8_t& c = clear[tileRow + tx];
      uint8_t& o = opaque[tileRow + tx];
      if (!c && !o) continue;
      const int x1 = std::min(width_, (tx + 1) * kCoverTile);
      for (int x = tx * kCoverTile; x < x1 && (c || o); ++x) {
        uint8_t a = row[4 * x + 3];
        c = c && a == 0;
        o = o && a == 255;
      }
    }
  }
  tiles_.resize(clear.size());
  for (size_t i = 0; i < tiles_.size(); ++i) tiles_[i] = clear[i] ? Cover::Clear : opaque[i] ? Cover::Opaque : Cover::Mixed;
  tilesMeasured_ = true;
}

Texture2D::Cover Texture2D::TileCover(int tx, int ty) const {
  MeasureTiles();
  const int cols = (width_ + kCoverTile - 1) / kCoverTile, rows = (height_ + kCoverTile - 1) / kCoverTile;
  if (tx < 0 || ty < 0 || tx >= cols || ty >= rows) return Cover::Mixed;
  return tiles_[static_cast<size_t>(ty) * cols + tx];
}

void Texture2D::ForgetMeasures() const { measured_ = tilesMeasured_ = boundsMeasured_ = false; }

Texture2D::Bounds Texture2D::ContentBounds() const {
  if (boundsMeasured_) return bounds_;
  EnsureBytes();
  int x0 = width_, x1 = -1, y0 = -1, y1 = -1;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = pixels_.data() + static_cast<size_t>(y) * width_ * 4;
    int first = -1, last = -1;
    for (int x = 0; x < width_; ++x)
      if (row[4 * x + 3] != 0) {
        first = x;
        break;
      }
    if (first < 0) continue;
    for (int x = width_ - 1; x >= first; --x)
      if (row[4 * x + 3] != 0) {
        last = x;
        break;
      }
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    if (y0 < 0) y0 = y;
    y1 = y;
  }
  bounds_ = y0 < 0 ? Bounds{} : Bounds{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  boundsMeasured_ = true;
  return bounds_;
}

bool Texture2D::AllClear() const {
  Measure();
  return allClear_;
}

bool Texture2D::AllOpaque() const {
  Measure();
  return allOpaque_;
}

// A picture whose bytes went would be decoded again here, on the main
// thread: it waits for its first draw. One sent ahead keeps its bytes until
// then, as the scene's build may read them (a cleaning layer copies its
// picture): let go now, they would be decoded again.
bool Texture2D::UploadAhead() {
  if (!UploadsAhead() || !HasBytes()) return false;
  if (gpu_) return TextureUploader()(*this);
  keepTillDrawn_ = true;
  const bool ok = TextureUploader()(*this);
  if (!gpu_) keepTillDrawn_ = false;
  return ok;
}

void Texture2D::Drawn() {
  if (!keepTillDrawn_) return;
  keepTillDrawn_ = false;
  DropBytesIfLoaded();
}
void Texture2D::SetUploader(Uploader uploader) { TextureUploader() = std::move(uploader); }
bool Texture2D::UploadsAhead() { return !g_uploadsHeld && static_cast<bool>(TextureUploader()); }
void Texture2D::HoldUploadsAhead(bool held) { g_uploadsHeld = held; }

void Texture2D::AttachGpu(std::unique_ptr<GpuTexture> gpu) {
  gpu_ = std::move(gpu);
  if (!gpu_) return;
  EnsureBytes();
  gpu_->Upload(pixels_.data(), width_, height_, 0, 0, width_, height_);
  gpu_->SetFilter(filterMode);
  // The renderer holds all of it now.
  dirtyW_ = dirtyH_ = 0;
  if (!keepTillDrawn_) DropBytesIfLoaded();
}

}  // namespace core
