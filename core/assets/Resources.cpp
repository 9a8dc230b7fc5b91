#include "core/assets/Resources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "core/platform/ImageFile.h"
#include "core/render/Font.h"
#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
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

std::shared_ptr<Texture2D> TextureFor(std::string_view path, int w, int h, const char* what) {
  Store& s = S();
  std::string key = SizedKey(path, w, h);
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
  fs::path file = Resources::Find(path, MAKEOVER_PICTURE_EXTS);
  if (file.empty()) {
    Log::Warning(std::string("Resources: no ") + what + " at \"" + std::string(path) + "\" (" +
                 ExtList(MAKEOVER_PICTURE_EXTS) + ")");
    return nullptr;
  }
  auto tex = LoadImageFile(file, w, h);
  if (!tex) return nullptr;  // the decoder logged why
  tex->name = std::string(path);
  // Decoded again (through the art cache for SVG) if the bytes are wanted
  // after the renderer took its copy.
  tex->SetSource([file, w, h] { return LoadImageFile(file, w, h); });
  s.textures.emplace(key, tex);
  return tex;
}

}  // namespace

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
}

}  // namespace core
