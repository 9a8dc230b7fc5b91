#include "core/platform/ArtCache.h"

#include "core/platform/ImageFile.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "core/render/Texture2D.h"
#include "core/store/Durable.h"
#include "core/util/Log.h"

namespace core {
namespace fs = std::filesystem;

namespace {

// Bumped when the entry layout or the way pictures are drawn changes.
constexpr char kMagic[8] = {'M', 'K', 'A', 'R', 'T', '1', 0, 0};
constexpr size_t kHeader = 40;

// A page reads the whole folder at every start: there it keeps only about
// what a start draws (31 MiB at 1080x1920).
constexpr uint64_t kArtPageLimit = 40u << 20;

struct ArtCacheState {
  fs::path folder;  // empty: the default
  uint64_t limit = kFilesCopiedToBrowser ? kArtPageLimit : 256u << 20;
  bool writable = true;
  int64_t used = -1;  // bytes in the folder; -1: not counted yet
  unsigned serial = 0;
};

ArtCacheState& ArtCacheS() {
  static ArtCacheState s;
  return s;
}

// Scene switches draw pictures on worker threads: one at a time in the state.
std::recursive_mutex& ArtCacheGuard() {
  static std::recursive_mutex m;
  return m;
}

uint64_t Fnv(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

void Put32(unsigned char* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i)); }
void Put64(unsigned char* p, uint64_t v) { for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i)); }
uint32_t Get32(const unsigned char* p) { uint32_t v = 0; for (int i = 3; i >= 0; --i) v = (v << 8) | p[i]; return v; }
uint64_t Get64(const unsigned char* p) { uint64_t v = 0; for (int i = 7; i >= 0; --i) v = (v << 8) | p[i]; return v; }

// The entry's name: what it was drawn from, at what size, by which drawer.
fs::path EntryFile(std::string_view svg, int w, int h) {
  const SDL_version* v = IMG_Linked_Version();
  char name[96];
  std::snprintf(name, sizeof name, "%016llx-%dx%d-%d.%d.%d.art", static_cast<unsigned long long>(Fnv(svg)), w, h,
                v->major, v->minor, v->patch);
  return ArtCache::Folder() / name;
}

int64_t FolderBytes(const fs::path& dir) {
  int64_t total = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) total += static_cast<int64_t>(it->file_size(ec));
  return total;
}

// Removes the entries used longest ago until the folder is well under its limit.
void Trim(ArtCacheState& s, const fs::path& dir) {
  if (s.used <= static_cast<int64_t>(s.limit)) return;
  struct Entry {
    fs::path file;
    fs::file_time_type used;
    uint64_t size;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".art")
      entries.push_back({it->path(), it->last_write_time(ec), it->file_size(ec)});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  const auto target = static_cast<int64_t>(s.limit / 4 * 3);
  for (const Entry& e : entries) {
    if (s.used <= target) break;
    if (fs::remove(e.file, ec)) s.used -= static_cast<int64_t>(e.size);
  }
}

}  // namespace

uint64_t ArtCache::Checksum(const void* data, size_t size) {
  // Eight bytes a step (a picture is megabytes), mixed as in splitmix64.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  auto mix = [](uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  };
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = mix(h ^ word) + 0x9E3779B97F4A7C15ull;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p + i, size - i);
  return mix(h ^ tail ^ (uint64_t{size - i} << 56));
}

fs::path ArtCache::Folder() {
  std::lock_guard lock(ArtCacheGuard());
  ArtCacheState& s = ArtCacheS();
  if (!s.folder.empty()) return s.folder;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  fs::path base;
  if (xdg && *xdg == '/') base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home == '/') base = fs::path(home) / ".cache";
  else return {};
  return base / "makeover" / "art";
}

void ArtCache::SetFolder(fs::path folder) {
  std::lock_guard lock(ArtCacheGuard());
  ArtCacheState& s = ArtCacheS();
  s.folder = std::move(folder);
  s.writable = true;
  s.used = -1;
}

void ArtCache::SetLimit(uint64_t bytes) {
  std::lock_guard lock(ArtCacheGuard());
  ArtCacheS().limit = bytes;
}

namespace {

// An entry whose header says it was drawn from `svg` and whose length fits
// the size it states, open after its header; null when there is none.
struct OpenEntry {
  std::FILE* in = nullptr;
  fs::path file;
  uint32_t pw = 0, ph = 0;
  uint64_t checksum = 0;  // of the pixels
  ~OpenEntry() {
    if (in) std::fclose(in);
  }
  bool Refuse(const char* why) const {
    Log::Info("art cache: " + file.filename().string() + " " + why + "; drawn again");
    return false;
  }
  bool Open(std::string_view svg, int w, int h) {
    if (ArtCache::Folder().empty() || w <= 0 || h <= 0) return false;
    file = EntryFile(svg, w, h);
    // Non-blocking: a FIFO in its place never waits for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;  // none yet
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(in = ::fdopen(fd, "rb"))) {
      ::close(fd);
      return false;
    }
    unsigned char b[kHeader];
    if (std::fread(b, 1, kHeader, in) != kHeader || std::memcmp(b, kMagic, sizeof kMagic) != 0)
      return Refuse("is not an entry");
    pw = Get32(b + 8), ph = Get32(b + 12);
    if (pw == 0 || ph == 0 || pw > kMaxPictureSide || ph > kMaxPictureSide ||
        static_cast<uint64_t>(st.st_size) != kHeader + size_t{pw} * ph * 4)
      return Refuse("has the wrong length");
    if (Get64(b + 16) != svg.size() || Get64(b + 24) != ArtCache::Checksum(svg.data(), svg.size()))
      return Refuse("was drawn from another picture");
    checksum = Get64(b + 32);
    return true;
  }
};

}  // namespace

bool ArtCache::Peek(std::string_view svg, int w, int h, int& width, int& height) {
  OpenEntry e;
  if (!e.Open(svg, w, h)) return false;
  width = static_cast<int>(e.pw);
  height = static_cast<int>(e.ph);
  return true;
}

std::shared_ptr<Texture2D> ArtCache::Find(std::string_view svg, int w, int h) {
  OpenEntry e;
  if (!e.Open(svg, w, h)) return nullptr;
  std::FILE* in = e.in;
  const fs::path& file = e.file;
  auto refuse = [&](const char* why) -> std::shared_ptr<Texture2D> {
    e.Refuse(why);
    return nullptr;
  };
  const uint32_t pw = e.pw, ph = e.ph;
  const size_t body = size_t{pw} * ph * 4;
  // The pixels are read straight into the picture: no second copy of them.
  auto tex = std::make_shared<Texture2D>(static_cast<int>(pw), static_cast<int>(ph));
  std::vector<uint8_t>& px = tex->MutableRawData();
  // Exactly the stated pixels, and the file ends there (it may have changed since the stat).
  if (std::fread(px.data(), 1, body, in) != body || std::fgetc(in) != EOF) return refuse("has the wrong length");
  if (e.checksum != Checksum(px.data(), body)) return refuse("is damaged");
  // Used now: the last to go when the folder is trimmed (a page trims
  // nothing, see Store).
  std::error_code ec;
  if (!kFilesCopiedToBrowser) fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
  return tex;
}

void ArtCache::Store(std::string_view svg, int w, int h, const Texture2D& picture) {
  std::lock_guard lock(ArtCacheGuard());
  ArtCacheState& s = ArtCacheS();
  const fs::path dir = Folder();
  if (!s.writable || dir.empty() || w <= 0 || h <= 0) return;
  auto giveUp = [&](const std::string& why) {
    // Said once; the run goes on reading what is there.
    s.writable = false;
    Log::Info("art cache: " + dir.string() + " cannot be written (" + why + "); pictures are drawn at each start");
  };
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return giveUp(ec.message());
  if (s.used < 0) s.used = FolderBytes(dir);
  // A page keeps what was drawn first (the start's art, wanted at every
  // start) and adds nothing once full.
  if (kFilesCopiedToBrowser && static_cast<uint64_t>(s.used) + kHeader + picture.RawData().size() > s.limit) return;

  const std::vector<uint8_t>& px = picture.RawData();
  unsigned char header[kHeader] = {};
  std::memcpy(header, kMagic, sizeof kMagic);
  Put32(header + 8, static_cast<uint32_t>(picture.Width()));
  Put32(header + 12, static_cast<uint32_t>(picture.Height()));
  Put64(header + 16, svg.size());
  Put64(header + 24, Checksum(svg.data(), svg.size()));
  Put64(header + 32, Checksum(px.data(), px.size()));

  const fs::path file = EntryFile(svg, w, h);
  const fs::path temp = dir / (".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(s.serial++));
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return giveUp(std::strerror(errno));
  bool ok = std::fwrite(header, 1, kHeader, out) == kHeader && std::fwrite(px.data(), 1, px.size(), out) == px.size();
  ok = std::fclose(out) == 0 && ok;
  if (ok) fs::rename(temp, file, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    return giveUp(ok ? ec.message() : "a write failed: full?");
  }
  s.used += static_cast<int64_t>(kHeader + px.size());
  Trim(s, dir);
  // A page keeps its files in the browser's storage only when asked.
  KeepCacheFolder();
}

}  // namespace core
