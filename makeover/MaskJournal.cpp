/*
 * Records the old pixels of one mask edit in either of two ways, both ending as runs in runs_
 * whose bytes sit in old_. Touch must be called before the pixels are written, and Seal then
 * compares the saved tiles with the finished mask. Keep skips the tiles and stores a run at once.
 * Restore reads runs_ alone, so touched tiles count only after Seal, and Touch cannot follow Seal,
 * which gives up the slotOf_ table it indexes.
 */
#include "makeover/MaskJournal.h"

#include <algorithm>
#include <cstring>

namespace makeover {

namespace {
constexpr size_t kSlotBytes = size_t{MaskJournal::kTile} * MaskJournal::kTile * 4;
constexpr size_t kTileRow = size_t{MaskJournal::kTile} * 4;
}  // namespace

void PixelRect::Add(int ax0, int ay0, int ax1, int ay1) {
  if (ax1 <= ax0 || ay1 <= ay0) return;
  // An empty rectangle is replaced, not widened: adding (5, 5, 8, 6) to a fresh one must not
  // stretch it to the origin.
  if (Empty()) {
    *this = {ax0, ay0, ax1, ay1};
    return;
  }
  x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
}

MaskJournal::MaskJournal(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), tilesX_((width_ + kTile - 1) / kTile) {
  // Rounds up so a partial edge tile counts: a width of 100 gives 131 / 32 = 4 columns, the last 4
  // pixels wide.
  const int tilesY = (height_ + kTile - 1) / kTile;
  slotOf_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY), -1);
}

void MaskJournal::Touch(const std::vector<uint8_t>& pixels, int x0, int x1, int y) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0), x1 = std::min(x1, width_);
  if (x1 <= x0 || pixels.size() < static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) return;
  const int ty = y / kTile;
  // x1 is exclusive, hence x1 - 1: the span [30, 64) reaches tiles 0 and 1, not 2.
  for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) {
    int32_t& slot = slotOf_[static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx)];
    // A second save would overwrite the original pixels with ones the stroke has already painted.
    if (slot >= 0) continue;
    slot = static_cast<int32_t>(slots_.size());
    slots_.push_back(ty * tilesX_ + tx);
    saved_.resize(saved_.size() + kSlotBytes);
    // Taken after the resize, which may move the buffer.
    uint8_t* to = saved_.data() + static_cast<size_t>(slot) * kSlotBytes;
    const int left = tx * kTile, bottom = ty * kTile;
    const size_t w = static_cast<size_t>(std::min(kTile, width_ - left)) * 4;
    for (int row = bottom; row < std::min(bottom + kTile, height_); ++row)
      std::memcpy(to + static_cast<size_t>(row - bottom) * kTileRow,
                  pixels.data() + (static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(left)) * 4, w);
  }
}

void MaskJournal::Keep(int x, int y, int n, const uint8_t* old) {
  if (n <= 0 || x < 0 || y < 0 || y >= height_ || x + n > width_) return;
  runs_.push_back({x, y, n, static_cast<uint32_t>(old_.size())});
  old_.insert(old_.end(), old, old + static_cast<size_t>(n) * 4);
}

void MaskJournal::Seal(const std::vector<uint8_t>& pixels) {
  if (!slots_.empty() && pixels.size() >= static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    // The changed run of each saved tile row, then joined across tiles in
    // row order so a long stroke keeps one run a row where it can.
    struct Piece {
      int x, y, n;
      const uint8_t* old;
    };
    std::vector<Piece> pieces;
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
      // Undoes ty * tilesX_ + tx from Touch: with 4 columns, index 6 is column 2, row 1.
      const int tx = slots_[slot] % tilesX_, ty = slots_[slot] / tilesX_;
      const int left = tx * kTile, bottom = ty * kTile, w = std::min(kTile, width_ - left);
      const uint8_t* tile = saved_.data() + slot * kSlotBytes;
      for (int row = bottom; row < std::min(bottom + kTile, height_); ++row) {
        const uint8_t* was = tile + static_cast<size_t>(row - bottom) * kTileRow;
        const uint8_t* now = pixels.data() + (static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(left)) * 4;
        int first = 0, last = w - 1;
        while (first < w && std::memcmp(was + first * 4, now + first * 4, 4) == 0) ++first;
        if (first == w) continue;
        while (std::memcmp(was + last * 4, now + last * 4, 4) == 0) --last;
        pieces.push_back({left + first, row, last - first + 1, was + first * 4});
      }
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    for (const Piece& p : pieces) {
      // A run ending at x = 32 takes in a piece starting there. Its bytes are the last in old_, so
      // appending keeps them contiguous.
      if (!runs_.empty() && runs_.back().y == p.y && runs_.back().x + runs_.back().n == p.x) {
        runs_.back().n += p.n;
        old_.insert(old_.end(), p.old, p.old + static_cast<size_t>(p.n) * 4);
      } else {
        Keep(p.x, p.y, p.n, p.old);
      }
    }
  }
  // Swapped out: assigning {} would keep the capacity.
  std::vector<int32_t>().swap(slots_);
  std::vector<uint8_t>().swap(saved_);
  std::vector<int32_t>().swap(slotOf_);
  runs_.shrink_to_fit();
  old_.shrink_to_fit();
}

PixelRect MaskJournal::Restore(uint8_t* pixels) const {
  PixelRect written;
  for (const Run& r : runs_) {
    // No bounds check here: Keep admitted only runs inside the mask, so the buffer must have the
    // journal's width and height.
    std::memcpy(pixels + (static_cast<size_t>(r.y) * static_cast<size_t>(width_) + static_cast<size_t>(r.x)) * 4,
                old_.data() + r.at, static_cast<size_t>(r.n) * 4);
    written.Add(r.x, r.y, r.x + r.n, r.y + 1);
  }
  return written;
}

size_t MaskJournal::Bytes() const {
  return sizeof(*this) + slotOf_.capacity() * sizeof(int32_t) + slots_.capacity() * sizeof(int32_t) +
         saved_.capacity() + runs_.capacity() * sizeof(Run) + old_.capacity();
}

}  // namespace makeover
