#pragma once
// SVG pictures as drawn at a size, kept on disk between runs so a start
// does not draw them again: $XDG_CACHE_HOME/makeover/art (else
// ~/.cache/makeover/art). An entry is found by the SVG's bytes and the
// size; one that is damaged or made from other bytes is never used (it is
// drawn again and replaced). Entries are written through a temporary file
// renamed into place; when the folder cannot be written the cache only
// reads; the oldest entries go once the folder passes its limit. A page
// keeps the folder in the browser's storage (app/web/page.js), which it
// reads whole at every start: there it holds what was drawn first, up to a
// smaller limit, and nothing is trimmed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace core {

class Texture2D;

class ArtCache {
 public:
  // The picture of `svg` drawn at w x h, or null.
  static std::shared_ptr<Texture2D> Find(std::string_view svg, int w, int h);
  // Whether an entry for it is there, and the size of its picture, from
  // the entry's header alone (Find checks the pixels when it reads them).
  static bool Peek(std::string_view svg, int w, int h, int& width, int& height);
  // Keeps `picture`, drawn from `svg` for a request of w x h.
  static void Store(std::string_view svg, int w, int h, const Texture2D& picture);

  static std::filesystem::path Folder();
  // What an entry's bytes are checked with (tests make entries with it).
  static uint64_t Checksum(const void* data, size_t size);
  // Another folder (tests; empty: the default); writing is tried again.
  static void SetFolder(std::filesystem::path folder);
  // Bytes the folder may hold (default 256 MiB: one whole makeover draws
  // about 90 MiB of pictures).
  static void SetLimit(uint64_t bytes);
};

}  // namespace core
