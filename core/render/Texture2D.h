#pragma once
// An 8-bit RGBA texture: a CPU byte copy (bottom row first) and, once drawn,
// a renderer texture that Apply brings level with the bytes. A picture
// decoded from a file gives its byte copy up once the renderer holds its own
// and decodes it again when the bytes are wanted (a new renderer, a read).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/Registry.h"
#include "core/math/Math.h"

namespace core {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

// The renderer's side of a texture (an SDL texture); set by the platform layer.
class GpuTexture {
 public:
  virtual ~GpuTexture() = default;
  // Uploads `rows` rows starting at `y` (bottom-row-first numbering) of the
  // given full-width byte copy.
  virtual void Upload(const uint8_t* pixels, int width, int height, int x, int y, int w, int h) = 0;
  virtual void SetFilter(FilterMode mode) = 0;
};

class Texture2D {
 public:
  Texture2D(int width, int height);
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::string name;

  // Pixel (x, y) with (0, 0) bottom-left; out-of-range reads clamp to the edge.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const;
  void SetPixel32(int x, int y, Color32 c);
  void SetPixel(int x, int y, Color c);
  // Bytes R, G, B, A per pixel, rows bottom first: 4 * (x + y * width).
  // Reading them keeps them from then on (a layer that is read once is
  // read again); writing them also forgets where they came from.
  const std::vector<uint8_t>& RawData() const;
  std::vector<uint8_t>& MutableRawData();
  // The same bytes for one look (a copy taken, a measure), not kept: a
  // picture that can be decoded again may let them go after it, so the
  // reference is not to be held on to.
  const std::vector<uint8_t>& PeekRawData() const;
  // Copies `bytes` (exactly width * height * 4) into the texture.
  bool LoadRawTextureData(const uint8_t* bytes, size_t size);
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(const std::vector<Color32>& colors);

  // Marks a rectangle as changed (SetPixel does this itself).
  void MarkDirty(int x, int y, int w, int h);
  void MarkAllDirty() { MarkDirty(0, 0, width_, height_); }
  bool HasDirty() const { return dirtyW_ > 0 && dirtyH_ > 0; }
  // Uploads what changed since the last Apply to the renderer's texture.
  void Apply();

  FilterMode filterMode = FilterMode::Bilinear;
  // New with every Apply, and never shared by two textures of the run;
  // renderers re-upload when they see a new value.
  uint64_t Version() const { return version_; }

  // Whether every pixel is fully transparent, or fully opaque, as the bytes
  // stand since their last change (worked out once per change): a clear
  // picture draws nothing, an opaque one hides what lies below it.
  bool AllClear() const;
  bool AllOpaque() const;
  // The same per square of kCoverTile texels (the last row and column of
  // squares may be smaller), square (0, 0) at the bottom-left: lets a
  // renderer leave out the clear parts of a picture and what its opaque
  // parts hide.
  enum class Cover : uint8_t { Mixed, Clear, Opaque };
  static constexpr int kCoverTile = 32;
  Cover TileCover(int tx, int ty) const;
  // The smallest rectangle holding every texel that is not fully clear (y
  // from the bottom row; w = 0 for a clear picture), as the bytes stand
  // since their last change: a renderer may keep only that part.
  struct Bounds {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Bounds ContentBounds() const;
  // Whether the bytes are still what the file decodes to (never edited).
  bool FromFile() const { return static_cast<bool>(source_); }

  // The platform layer attaches the renderer texture the first time it draws
  // (and again for a new renderer, or after it let its copy go).
  GpuTexture* Gpu() const { return gpu_.get(); }
  void AttachGpu(std::unique_ptr<GpuTexture> gpu);
  // The renderer's copy goes (a picture not drawn for a while); the next
  // draw attaches a new one from the bytes, decoded again if they went.
  // Edited bytes are always kept, so the edit is never lost.
  void ReleaseGpu() { gpu_.reset(); }
  // Gives the picture its renderer copy now rather than at its first draw
  // (the pictures of a scene being got ready while the old one shows), when
  // the platform takes pictures ahead; true once the renderer holds it.
  bool UploadAhead();
  // Set by a platform that takes them (a window; headless runs draw only
  // when asked); cleared with an empty function.
  using Uploader = std::function<bool(Texture2D&)>;
  static void SetUploader(Uploader uploader);
  // Whether pictures are taken ahead now: not in a frame after one whose
  // drawing was long (a busy screen's frames are full already).
  static bool UploadsAhead();
  static void HoldUploadsAhead(bool held);
  // The renderer drew it (bytes kept for an upload ahead may go now).
  void Drawn();
  // Lets the byte copy go when it can be decoded again and nobody read or
  // edited it (a picture loaded and not drawn yet, or one the renderer
  // holds whose bytes were decoded again for a look); true when it went.
  bool DropReloadableBytes();
  // When the picture was last drawn or asked for (the renderer and the
  // resource cache let go of what has not been used for a while).
  double LastUsed() const { return lastUsed_; }
  void MarkUsed(double when) { lastUsed_ = when; }
  // The clock of those uses: the game's real time (0 with no game running).
  static double UseClock();

  // Decodes the same picture again, or null. Set by the loader of a file
  // picture right after it filled the bytes; from then on the byte copy is
  // let go after an upload, until the bytes are read or written.
  using Source = std::function<std::shared_ptr<Texture2D>()>;
  void SetSource(Source source);
  // A picture of that size whose bytes `source` decodes when they are
  // first wanted (drawn, read, measured): one a scene holds but never shows
  // is never decoded.
  static std::shared_ptr<Texture2D> Deferred(int width, int height, Source source);
  // False while the byte copy is let go.
  bool HasBytes() const { return !pixels_.empty(); }
  // Bytes uploaded by the last Apply (for tests and benchmarks).
  size_t LastUploadBytes() const { return lastUpload_; }

 private:
  int width_, height_;
  size_t ByteCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }
  // The bytes as they stand, decoded again if they were let go.
  void EnsureBytes() const;
  // For a read: bytes there and kept. For a write: also no source any more.
  void KeepBytes() const;
  void EditBytes();
  void Overwrite();  // all bytes are about to be written: none need decoding
  void DropBytesIfLoaded();
  mutable std::vector<uint8_t> pixels_;
  Source source_;
  mutable bool keep_ = false;
  int dirtyX_ = 0, dirtyY_ = 0, dirtyW_ = 0, dirtyH_ = 0;
  uint64_t version_ = 0;
  size_t lastUpload_ = 0;
  void Measure() const;
  mutable bool measured_ = false, allClear_ = false, allOpaque_ = false;
  void MeasureTiles() const;
  // The bytes changed: what was measured of them is measured again when asked.
  void ForgetMeasures() const;
  mutable bool tilesMeasured_ = false;
  mutable std::vector<Cover> tiles_;
  mutable bool boundsMeasured_ = false;
  mutable Bounds bounds_;
  double lastUsed_ = 0;
  bool keepTillDrawn_ = false;  // sent ahead: the bytes stay until the first draw
  std::unique_ptr<GpuTexture> gpu_;
};

// JSON: the resource path of a picture loaded as a texture, or null for none.
template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
  static bool Read(const Json& j, std::shared_ptr<Texture2D>& out, FieldContext&, std::string& err);
};

}  // namespace core
