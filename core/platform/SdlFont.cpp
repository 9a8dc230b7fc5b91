// Text rasterisation with SDL_ttf; the default font is one face for Chinese
// and English alike (FontLookup.h says where it comes from).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "core/platform/FontLookup.h"
#include "core/render/Font.h"
#include "core/render/Texture2D.h"
#include "core/util/FileRead.h"
#include "core/util/Log.h"

namespace core {
namespace fs = std::filesystem;

namespace {

constexpr int kMinPixels = 1;
constexpr int kMaxPixels = 512;

bool EnsureTtf() {
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

// Decodes one UTF-8 sequence at s[i]; malformed bytes give U+FFFD.
char32_t Decode(std::string_view s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) { ++i; return 0xFFFD; }
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) { ++i; return 0xFFFD; }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFD; }
  i += len;
  return cp;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Characters that each may end a line on their own (Chinese, Japanese, Korean).
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line; it stays with what precedes it.
bool Closing(char32_t c) {
  static constexpr char32_t kList[] = {U'，', U'。', U'！', U'？', U'；', U'：', U'、', U'）', U'】', U'》',
                                       U'」', U'』', U'”', U'’', U'…', U',', U'.', U'!', U'?', U';', U':', U')'};
  for (char32_t k : kList)
    if (k == c) return true;
  return false;
}

struct Token {
  enum Kind { Word, Space, Newline } kind;
  std::string text;
};

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  char32_t last = 0;  // last character of out.back()
  size_t i = 0;
  while (i < s.size()) {
    char32_t c = Decode(s, i);
    if (c == '\r') continue;
    if (c == '\n') { out.push_back({Token::Newline, {}}); continue; }
    if (c == '\t') c = ' ';
    if (c < 0x20) continue;
    Token::Kind kind = c == ' ' ? Token::Space : Token::Word;
    bool join = !out.empty() && out.back().kind == kind;
    // Latin runs join; a closing mark joins whatever word precedes it.
    if (join && kind == Token::Word) join = Closing(c) || (!BreaksAnywhere(c) && !BreaksAnywhere(last));
    if (!join) out.push_back({kind, {}});
    Append(out.back().text, c);
    last = c;
  }
  return out;
}

}  // namespace

struct Font::Impl {
  std::string name;
  // The file is opened once and set to each size as it is asked for:
  // FreeType reads what it needs from the file, so a CJK font's megabytes
  // are not held in memory, and one face holds its tables once, not once a
  // size (a size set again draws as one opened at it).
  std::filesystem::path file;
  int face = 0;
  mutable TTF_Font* font = nullptr;
  mutable int size = 0;  // what `font` is set to
  mutable std::set<int> unusable;

  ~Impl() {
    if (font) TTF_CloseFont(font);
  }

  TTF_Font* At(int px) const {
    px = std::clamp(px, kMinPixels, kMaxPixels);
    if (font && px == size) return font;
    if (unusable.count(px)) return nullptr;
    if (!font) {
      font = TTF_OpenFontIndex(file.c_str(), px, face);
      if (!font) {
        Log::Warning("text: cannot open " + name + " at " + std::to_string(px) + " px: " + TTF_GetError());
        return nullptr;
      }
    } else if (TTF_SetFontSize(font, px) != 0) {
      Log::Warning("text: cannot set " + name + " to " + std::to_string(px) + " px: " + TTF_GetError());
      size = 0;
      return nullptr;
    }
    size = px;
    // A font whose lines are many times its size is broken: drawing with it
    // would make surfaces of gigabytes.
    if (TTF_FontHeight(font) <= 0 || TTF_FontHeight(font) > 4 * px + 4) {
      Log::Warning("text: " + name + " states a line height of " + std::to_string(TTF_FontHeight(font)) + " px at " +
                   std::to_string(px) + " px; not used");
      unusable.insert(px);
      return nullptr;
    }
    return font;
  }

  int Width(TTF_Font* f, const std::string& s) const {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? std::max(0, w) : 0;
  }

  std::vector<std::string> Lines(TTF_Font* f, std::string_view text, float wrapWidth) const {
    std::vector<std::string> lines;
    std::string cur, pending;
    int curW = 0, pendingW = 0;
    bool paragraphStart = true;
    auto flush = [&] {
      lines.push_back(cur);
      cur.clear();
      pending.clear();
      curW = pendingW = 0;
    };
    for (const Token& t : Tokenize(text)) {
      if (t.kind == Token::Newline) {
        flush();
        paragraphStart = true;
        continue;
      }
      int w = Width(f, t.text);
      if (t.kind == Token::Space) {
        if (cur.empty() && paragraphStart) { cur += t.text; curW += w; }
        else if (!cur.empty()) { pending += t.text; pendingW += w; }
        continue;
      }
      paragraphStart = false;
      if (wrapWidth > 0 && !cur.empty() && curW + pendingW + w > wrapWidth) flush();
      if (wrapWidth > 0 && cur.empty() && w > wrapWidth) {
        // A word wider than the line breaks between its characters.
        size_t i = 0;
        while (i < t.text.size()) {
          std::string ch;
          Append(ch, Decode(t.text, i));
          int cw = Width(f, ch);
          if (!cur.empty() && curW + cw > wrapWidth) flush();
          cur += ch;
          curW += cw;
        }
        continue;
      }
      cur += pending + t.text;
      curW += pendingW + w;
      pending.clear();
      pendingW = 0;
    }
    lines.push_back(cur);
    return lines;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

const std::string& Font::Name() const { return impl_->name; }

std::shared_ptr<Font> Font::FromFile(const fs::path& file, int faceIndex) {
  if (!EnsureTtf()) return nullptr;
  // CJK collections run to about 30 MiB; anything far bigger is no font.
  constexpr size_t kMaxFontBytes = 128u << 20;
  // Only a regular file of a sensible size (a FIFO would hang every open).
  std::error_code ec;
  const auto status = fs::status(file, ec);
  const uintmax_t size = ec ? 0 : fs::file_size(file, ec);
  if (ec || !fs::is_regular_file(status) || size == 0 || size > kMaxFontBytes) {
    Log::Warning("text: cannot read font " + file.string() + ": " +
                 (ec ? ec.message() : !fs::is_regular_file(status) ? std::string("not a regular file")
                                  : size == 0 ? std::string("empty file") : ReadErrorText(EFBIG, kMaxFontBytes)));
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->name = file.filename().string();
  impl->file = file;
  impl->face = faceIndex;
  std::shared_ptr<Font> font(new Font(std::move(impl)));
  if (!font->impl_->At(16)) return nullptr;  // not a font we can use
  return font;
}


std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    std::string file;
    int index = 0;
    if (FindSystemCjkFont(file, index))
      if (auto f = FromFile(file, index)) return f;
    // Fontconfig missing or misconfigured: the usual places of the fonts we install.
    for (const char* known : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                              "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}) {
      std::error_code ec;
      if (fs::exists(known, ec))
        if (auto f = FromFile(known, 0)) return f;
    }
    Log::Error("text: no font with Chinese letters found (install fonts-wqy-microhei)");
    return std::shared_ptr<Font>();
  }();
  return font;
}

bool Font::HasGlyph(char32_t codepoint) const {
  TTF_Font* f = impl_->At(16);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) != 0;
}

namespace {
// A font file states its own line metrics; a broken one may claim negative or
// enormous ones. Real fonts stay near 1.2 em, so four em is plenty.
int Sane(int metric, int pixelSize) {
  return std::clamp(metric, 0, 4 * std::clamp(pixelSize, kMinPixels, kMaxPixels) + 4);
}
int LineSkip(TTF_Font* f, int px) { return Sane(TTF_FontLineSkip(f), px); }
float BlockHeight(TTF_Font* f, int px, size_t lines, float spacing) {
  if (lines == 0) return 0;
  return static_cast<float>(LineSkip(f, px)) * std::clamp(spacing, 0.0f, 10.0f) * static_cast<float>(lines - 1) +
         static_cast<float>(Sane(TTF_FontHeight(f), px));
}
// No text block is drawn larger than this (a texture of 256 MiB).
constexpr int kMaxBlockSide = 8192;
}  // namespace

int Font::LineHeight(int pixelSize) const {
  TTF_Font* f = impl_->At(pixelSize);
  return f ? LineSkip(f, pixelSize) : 0;
}

Vector2 Font::Measure(std::string_view utf8, const TextSettings& settings) const {
  TTF_Font* f = impl_->At(settings.pixelSize);
  if (!f || utf8.empty()) return {0, 0};
  auto lines = impl_->Lines(f, utf8, settings.wrapWidth);
  int w = 0;
  for (auto& l : lines) w = std::max(w, impl_->Width(f, l));
  return {static_cast<float>(w), BlockHeight(f, settings.pixelSize, lines.size(), settings.lineSpacing)};
}

TextBlock Font::Render(std::string_view utf8, const TextSettings& settings) const {
  TextBlock block;
  TTF_Font* f = impl_->At(settings.pixelSize);
  if (!f || utf8.empty()) return block;
  auto lines = impl_->Lines(f, utf8, settings.wrapWidth);
  std::vector<SDL_Surface*> surfaces(lines.size(), nullptr);
  int width = 0;
  // A broken font may draw a line far taller than it says its lines are:
  // such a line is measured first and left out, never drawn (drawing one
  // thousands of pixels tall took seconds).
  const int tallest = Sane(INT_MAX, settings.pixelSize);
  for (size_t i = 0; i < lines.size(); ++i) {
    int w = 0, h = 0;
    if (lines[i].empty() || TTF_SizeUTF8(f, lines[i].c_str(), &w, &h) != 0 || w > kMaxBlockSide || h > tallest)
      continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) continue;
    SDL_Surface* argb =
        s->w <= kMaxBlockSide && s->h <= tallest ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(s);
    surfaces[i] = argb;
    if (argb) width = std::max(width, argb->w);
  }
  float height = BlockHeight(f, settings.pixelSize, lines.size(), settings.lineSpacing);
  block.lineCount = static_cast<int>(lines.size());
  block.size = {static_cast<float>(width), height};
  int texH = static_cast<int>(std::ceil(height));
  if (width > kMaxBlockSide || texH > kMaxBlockSide) {
    Log::Warning("text: a block of " + std::to_string(width) + "x" + std::to_string(texH) + " px is too large to draw");
  } else if (width > 0 && texH > 0) {
    auto tex = std::make_shared<Texture2D>(width, texH);
    std::vector<uint8_t>& px = tex->MutableRawData();
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    float skip = static_cast<float>(LineSkip(f, settings.pixelSize)) * std::clamp(settings.lineSpacing, 0.0f, 10.0f);
    float align = AnchorFraction(settings.alignment).x;
    for (size_t i = 0; i < surfaces.size(); ++i) {
      SDL_Surface* s = surfaces[i];
      if (!s) continue;
      int x0 = static_cast<int>(std::round(align * static_cast<float>(width - s->w)));
      int top = static_cast<int>(std::round(skip * static_cast<float>(i)));
      SDL_LockSurface(s);
      for (int sy = 0; sy < s->h && top + sy < texH; ++sy) {
        int ty = texH - 1 - (top + sy);  // texture rows count from the bottom
        if (ty < 0 || ty >= texH) continue;
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + sy * s->pitch);
        uint8_t* dst = &px[4 * (static_cast<size_t>(ty) * width + x0)];
        for (int sx = 0; sx < s->w && x0 + sx < width; ++sx)  // lines may overlap at tight spacing
          dst[4 * sx + 3] = std::max(dst[4 * sx + 3], static_cast<uint8_t>(row[sx] >> 24));
      }
      SDL_UnlockSurface(s);
    }
    tex->name = "text";
    block.texture = std::move(tex);
  }
  for (SDL_Surface* s : surfaces)
    if (s) SDL_FreeSurface(s);
  return block;
}

}  // namespace core
