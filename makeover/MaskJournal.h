#pragma once
// What one change of a mask overwrote, so that it can be put back: only the
// pixels a stroke or a merge really changed. While a stroke is drawn, whole
// tiles are saved the first time anything writes into them (cheap on every
// drag step); sealing then keeps, row by row, just the runs that differ, so
// a stroke across the face costs about the pixels it covered.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace makeover {

// A half-open pixel rectangle; empty when x1 <= x0.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  void Add(int ax0, int ay0, int ax1, int ay1);
};

class MaskJournal {
 public:
  static constexpr int kTile = 32;

  MaskJournal() = default;
  MaskJournal(int width, int height);

  // Saves, from `pixels` (the mask's bytes before they change), every tile
  // under the row span [x0, x1) of row y that is not saved yet.
  void Touch(const std::vector<uint8_t>& pixels, int x0, int x1, int y);
  // Keeps one changed run directly: `old` holds its n pixels as they were.
  void Keep(int x, int y, int n, const uint8_t* old);
  // Keeps only what differs from `pixels` now and frees the saved tiles.
  void Seal(const std::vector<uint8_t>& pixels);
  // Writes every kept run back into a mask of this size; the rectangle that
  // was written.
  PixelRect Restore(uint8_t* pixels) const;

  bool Empty() const { return runs_.empty() && slots_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Memory held, in bytes.
  size_t Bytes() const;

 private:
  struct Run {
    int32_t x, y, n;
    uint32_t at;  // byte offset into old_
  };
  int width_ = 0, height_ = 0, tilesX_ = 0;
  std::vector<int32_t> slotOf_;  // per tile: its slot in saved_, or -1
  std::vector<int32_t> slots_;   // the tiles saved, in slot order
  std::vector<uint8_t> saved_;   // kTile * kTile * 4 bytes a slot, rows of kTile
  std::vector<Run> runs_;        // by row, then column
  std::vector<uint8_t> old_;
};

}  // namespace makeover
