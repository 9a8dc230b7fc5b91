#include "core/assets/Resources.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "core/platform/Background.h"
#include "core/platform/ImageFile.h"
#include "core/render/Font.h"
#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
#include "core/util/FreeMemory.h"
#include "core/util/FileRead.h"
#include "core/util/Log.h"

#ifndef MAKEOVER_ASSETS_DIR
#define MAKEOVER_ASSETS_DIR "assets"
#endif

namespace core {
namespace fs = std::filesystem;

namespace {

// An installed program finds its assets in <prefix>/share/makeover beside
// its <prefix>/bin, wherever the prefix is; one run from the build tree uses
// the source tree's.
fs::path DefaultRoot() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path().parent_path() / "share" / "makeover";
    if (fs::is_regular_file(installed / "scenes" / "list.json", ec)) return installed;
  }
  return MAKEOVER_ASSETS_DIR;
}

struct Store {
  fs::path root = DefaultRoot();
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
};

Store& S() {
  static Store store;
  return store;
}

#define MAKEOVER_PICTURE_EXTS {".png", ".svg", ".jpg"}

std::string ExtList(std::initializer_list<std::string_view> exts) {
  std::string out;
  for (auto e : exts) out += (out.empty() ? "" : ", ") + std::string(e);
  return out;
}

// Relative, no "..", no empty or odd characters: a path that can only name a
// file below the root.
bool PlainRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  for (char c : path)
    if (c == '\0' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool Inside(const fs::path& file, const fs::path& root) {
  std::error_code ec;
  fs::path f = fs::canonical(file, ec);
  if (ec) return false;
  fs::path r = fs::canonical(root, ec);
  if (ec) return false;
  auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
  return ri == r.end();
}

std::string SizedKey(std::string_view path, int w, int h) {
  return std::string(path) + "@" + std::to_string(w) + "x" + std::to_string(h);
}

// Into the cache under `key`: a picture decoded from `file`.
void Adopt(std::string key, std::string_view path, const fs::path& file, int w, int h,
           const std::shared_ptr<Texture2D>& tex) {
  tex->name = std::string(path);
  // Decoded again (through the art cache for SVG) if the bytes are wanted
  // after the renderer took its copy.
  tex->SetSource([file, w, h] { return LoadImageFile(file, w, h); });
  tex->MarkUsed(Texture2D::UseClock());
  S().textures.emplace(std::move(key), tex);
}

std::shared_ptr<Texture2D> TextureFor(std::string_view path, int w, int h, const char* what) {
  Store& s = S();
  std::string key = SizedKey(path, w, h);
  if (auto it = s.textures.find(key); it != s.textures.end()) {
    it->second->MarkUsed(Texture2D::UseClock());
    return it->second;
  }
  fs::path file = Resources::Find(path, MAKEOVER_PICTURE_EXTS);
  if (file.empty()) {
    Log::Warning(std::string("Resources: no ") + what + " at \"" + std::string(path) + "\" (" +
                 ExtList(MAKEOVER_PICTURE_EXTS) + ")");
    return nullptr;
  }
  // Decoded (through the art cache for SVG) when the bytes are wanted, and
  // again if they are wanted after the renderer took its copy.
  auto tex = LoadReloadableImage(file, w, h);
  if (!tex) return nullptr;  // the decoder logged why
  Adopt(std::move(key), path, file, w, h, tex);
  return tex;
}

// The cores this process may run on (a phone's, or what taskset leaves).
unsigned UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

// ---- PictureLoad ------------------------------------------------------------

struct PictureLoad::State {
  struct Item {
    std::string path;
    fs::path file;
    std::shared_ptr<Texture2D> texture;  // written by its worker only
    std::unique_ptr<BackgroundWork> work;  // where there are no threads
    std::atomic<bool> drawn{false};        // by a lane; then `texture` is the main thread's
    bool taken = false;
  };
  std::vector<std::unique_ptr<Item>> items;  // stable addresses for the workers
  size_t started = 0, taken = 0;
  size_t workers = 1;  // at once
  std::vector<std::shared_ptr<Texture2D>> held;  // what this load put in the cache
  size_t uploaded = 0;  // of `held`, given to the renderer
  // Where there are threads each worker is a lane that draws picture after
  // picture by itself, so it goes on while the main thread draws frames.
  std::atomic<size_t> next{0};  // the next picture a lane takes
  std::vector<std::unique_ptr<BackgroundWork>> lanes;
};

PictureLoad::PictureLoad(std::unique_ptr<State> state) : state_(std::move(state)) {}

PictureLoad::~PictureLoad() {
  state_->next.store(state_->items.size());  // lanes take no more
  state_->lanes.clear();                     // each waits for its picture
  for (auto& item : state_->items) item->work.reset();  // each waits for its worker
}

float PictureLoad::Progress() const {
  const State& s = *state_;
  if (s.items.empty()) return 1.0f;
  return static_cast<float>(s.taken) / static_cast<float>(s.items.size());
}

namespace {

std::shared_ptr<Texture2D> DrawPicture(const fs::path& file) {
  std::shared_ptr<Texture2D> texture = LoadImageFile(file, 0, 0);
  // Measured here while the bytes are at hand (the renderer's copy lets
  // them go), off the main thread.
  if (texture) texture->AllOpaque(), texture->TileCover(0, 0);
  return texture;
}

}  // namespace

void PictureLoad::Begin() {
  State& s = *state_;
  if (!BackgroundWork::kThreads || !s.lanes.empty()) return;
  for (size_t i = 0; i < std::min(s.workers, s.items.size()); ++i) {
    State* state = &s;
    s.lanes.push_back(std::make_unique<BackgroundWork>([state] {
      BackgroundWork::GiveWayToFrames();
      for (size_t at; (at = state->next.fetch_add(1)) < state->items.size();) {
        State::Item& item = *state->items[at];
        item.texture = DrawPicture(item.file);
        item.drawn.store(true, std::memory_order_release);
      }
      return true;
    }));
  }
  s.started = s.items.size();
}

bool PictureLoad::Step(double budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(budgetSeconds, 0.0)));
  State& s = *state_;
  Store& store = S();
  // Pictures a load holds are in use: they must not give up their bytes
  // before the scene that wants them is first drawn.
  for (const auto& t : s.held) t->MarkUsed(Texture2D::UseClock());
  const bool uploads = Texture2D::UploadsAhead();
  bool first = true;  // every step moves at least one thing, so a load always ends
  auto inTime = [&] { return std::exchange(first, false) || Clock::now() < until; };
  // Take what is drawn, in order, and keep the workers busy; where there
  // are no threads a start draws the picture at once.
  Begin();
  const bool lanes = !s.lanes.empty();
  for (;;) {
    bool moved = false;
    for (size_t i = s.taken; i < s.started; ++i) {
      State::Item& item = *s.items[i];
      if (item.taken) continue;
      if (lanes) {
        if (!item.drawn.load(std::memory_order_acquire)) continue;
      } else {
        if (!item.work->Finished()) continue;
        item.work->Wait();
        item.work.reset();
      }
      item.taken = true;
      moved = true;
      if (!item.texture) continue;  // the decoder said why; the build will too
      std::string key = SizedKey(item.path, 0, 0);
      if (auto it = store.textures.find(key); it != store.textures.end()) {
        item.texture = it->second;  // loaded meanwhile by a build
      } else {
        Adopt(std::move(key), item.path, item.file, 0, 0, item.texture);
      }
      s.held.push_back(item.texture);
    }
    while (s.taken < s.started && s.items[s.taken]->taken) ++s.taken;
    size_t running = 0;
    for (size_t i = s.taken; i < s.started; ++i) running += s.items[i]->taken ? 0 : 1;
    if (s.started < s.items.size() && running < s.workers && inTime()) {
      State::Item* item = s.items[s.started++].get();
      item->work = std::make_unique<BackgroundWork>([item] {
        item->texture = DrawPicture(item->file);
        return item->texture != nullptr;
      });
      continue;
    }
    if (moved) continue;
    // What is left of the slice waits for the workers: a picture they finish
    // meanwhile is taken now rather than a frame later. Meanwhile a picture
    // taken goes to the renderer, so the new scene's first frame does not
    // upload them all; the switch never waits for that.
    if (running == 0 || Clock::now() >= until) break;
    if (uploads && s.uploaded < s.held.size()) {
      s.held[s.uploaded++]->UploadAhead();
      continue;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return s.taken == s.items.size();
}

std::unique_ptr<PictureLoad> Resources::LoadPictures(const std::vector<std::string>& paths) {
  auto state = std::make_unique<PictureLoad::State>();
  Store& s = S();
  std::vector<std::string_view> seen;
  for (const std::string& path : paths) {
    if (std::find(seen.begin(), seen.end(), path) != seen.end()) continue;
    seen.push_back(path);
    if (auto it = s.textures.find(SizedKey(path, 0, 0)); it != s.textures.end()) {
      state->held.push_back(it->second);  // kept over the release of the switch
      continue;
    }
    fs::path file = Find(path, MAKEOVER_PICTURE_EXTS);
    if (file.empty()) continue;
    auto item = std::make_unique<PictureLoad::State::Item>();
    item->path = path;
    item->file = std::move(file);
    state->items.push_back(std::move(item));
  }
  // Pictures drawn on workers are allocated in the workers' own heaps:
  // without this a switch's peak memory grows by a tenth.
  GiveLargeBlocksTheirOwnPages();
  // A core is left for the frames that go on meanwhile.
  state->workers = std::clamp<size_t>(UsableCores() - 1, 1, 4);
  return std::make_unique<PictureLoad>(std::move(state));
}

fs::path Resources::Find(std::string_view path, std::initializer_list<std::string_view> exts) {
  if (!PlainRelative(path)) return {};
  const fs::path& root = S().root;
  std::error_code ec;
  auto tryFile = [&](const fs::path& f) { return fs::is_regular_file(f, ec) && Inside(f, root); };
  for (auto ext : exts) {
    fs::path f = root / (std::string(path) + std::string(ext));
    if (tryFile(f)) return f;
  }
  // A path given with one of the extensions already.
  fs::path given = root / std::string(path);
  for (auto ext : exts)
    if (given.extension() == ext && tryFile(given)) return given;
  return {};
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path, int w, int h) {
  return TextureFor(path, w, h, "texture");
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path, int w, int h) {
  Store& s = S();
  std::string key = SizedKey(path, w, h);
  if (auto it = s.sprites.find(key); it != s.sprites.end()) return it->second;
  auto tex = TextureFor(path, w, h, "picture");
  if (!tex) return nullptr;
  auto sprite = Sprite::Create(tex);
  sprite->name = std::string(path);
  s.sprites.emplace(key, sprite);
  return sprite;
}

std::shared_ptr<Font> Resources::LoadFont(std::string_view path) {
  Store& s = S();
  if (auto it = s.fonts.find(path); it != s.fonts.end()) return it->second;
  fs::path file = Find(path, {".ttf", ".otf", ".ttc"});
  if (file.empty()) {
    Log::Warning("Resources: no font at \"" + std::string(path) + "\" (.ttf, .otf, .ttc)");
    return nullptr;
  }
  auto font = Font::FromFile(file);
  if (!font) return nullptr;
  s.fonts.emplace(std::string(path), font);
  return font;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::initializer_list<std::string_view> exts) {
  fs::path file = Find(path, exts);
  if (file.empty()) {
    Log::Warning("Resources: no text at \"" + std::string(path) + "\" (" + ExtList(exts) + ")");
    return std::nullopt;
  }
  // Texts are scenes, templates and the host's files: small.
  constexpr size_t kMaxTextBytes = 16u << 20;
  std::string text;
  if (int err = ReadWholeFile(file, kMaxTextBytes, text); err != 0) {
    Log::Warning("Resources: cannot read \"" + file.string() + "\": " + ReadErrorText(err, kMaxTextBytes));
    return std::nullopt;
  }
  return text;
}

void Resources::SetRoot(fs::path root) {
  S().root = std::move(root);
  ClearCache();
}

const fs::path& Resources::Root() { return S().root; }

void Resources::ClearCache() {
  Store& s = S();
  s.textures.clear();
  s.sprites.clear();
  s.fonts.clear();
}

void Resources::ReleaseUnused() {
  Store& s = S();
  // Sprites first: they hold their textures.
  std::erase_if(s.sprites, [](const auto& e) { return e.second.use_count() == 1; });
  std::erase_if(s.textures, [](const auto& e) { return e.second.use_count() == 1; });
  // The scene before is gone: its memory goes back to the system.
  ReturnFreedMemory();
}

size_t Resources::DropIdleBytes(double unusedSince) {
  size_t dropped = 0;
  // One the renderer holds needs no bytes unless someone keeps reading them.
  for (auto& [key, tex] : S().textures)
    if ((tex->Gpu() || tex->LastUsed() < unusedSince) && tex->DropReloadableBytes()) ++dropped;
  return dropped;
}

}  // namespace core
