#include "core/platform/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/assets/Resources.h"
#include "core/platform/Background.h"
#include "core/platform/GlDriver.h"
#include "core/platform/ImageFile.h"
#include "core/platform/PngEncode.h"
#include "core/platform/Input.h"
#include "core/render/Cull.h"
#include "core/render/DrawList.h"
#include "core/render/FrameGate.h"
#include "core/render/Texture2D.h"
#include "core/store/Durable.h"
#include "core/ui/Canvas.h"
#include "core/util/FreeMemory.h"
#include "core/util/Log.h"

namespace core {
namespace {

SdlPlatform* g_currentPlatform = nullptr;
const void* g_uploaderOwner = nullptr;  // the platform whose uploader textures use

// The kept layer pays when what it holds would fill more pixels than the
// copy of it does: a screen of pixels, most of them blended or sampled.
constexpr double kKeptLayerScreens = 1.0;
// A drawn frame that took this long leaves no room for uploads ahead in
// the next (half a frame at 60 Hz).
constexpr std::chrono::milliseconds kBusyDraw{8};
// Game frames without a drawn one after which the kept layer is let go.
constexpr int kKeptLayerStillFrames = 30;

class SdlGpuTexture;

// Mesa keeps the programs it builds in $XDG_CACHE_HOME only when that folder
// exists as the renderer opens. On a new phone the art cache makes it later
// in the first start, whose programs were then built again by the second.
void MakeCacheHome() {
  const char* home = std::getenv("XDG_CACHE_HOME");
  if (!home || *home != '/') return;
  std::error_code ec;
  if (std::filesystem::create_directories(home, ec))
    std::filesystem::permissions(home, std::filesystem::perms::owner_all, ec);
}

// The ways of drawing the software rasteriser builds a program for, as bits
// of a number below kDrawStates; what a frame has drawn is a mask of them.
constexpr uint32_t kTextured = 1, kBlended = 2, kLinear = 4, kPowerOfTwoWide = 8, kPowerOfTwoHigh = 16;
constexpr uint32_t kDrawStates = 32;
// The ways a window builds as it opens (each costs memory as well as time):
// plain colour, pictures blended at any size, and opaque ones whose sides
// are not powers of two (backgrounds); any other when a frame first meets it.
constexpr uint32_t ScreenStatesAtOpen() {
  uint32_t all = 1u << 0 | 1u << kBlended;
  for (uint32_t s = kTextured; s < kDrawStates; s += 2)
    if (s & kBlended || !(s & (kPowerOfTwoWide | kPowerOfTwoHigh))) all |= 1u << s;
  return all;
}
// Opaque pictures sampled smoothly at sides that are not powers of two: no
// first screen draws them, and theirs is the one program Mesa builds again at
// every start (about 50 ms on 2 cores): built in a still frame instead.
constexpr uint32_t kScreenWhenStill = 1u << (kTextured | kLinear);
constexpr uint32_t kScreenAtOpen = ScreenStatesAtOpen() & ~kScreenWhenStill;
// The kept layer holds backgrounds and panels: plain colour, pictures whose
// sides are not powers of two; any other once a layer waits for it.
constexpr uint32_t kKeptAtOpen =
    1u << kBlended | 1u << kTextured | 1u << (kTextured | kBlended) | 1u << (kTextured | kBlended | kLinear);
constexpr bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Shared by the renderer and every texture made on it; cleared when the
// renderer goes, so textures that outlive it do not touch it. Lists the
// renderer's textures, so those not drawn for a while can be let go.
struct RendererToken {
  SDL_Renderer* renderer = nullptr;
  std::vector<SdlGpuTexture*> textures;
  // Textures destroyed since the last frame: Mesa's software rasteriser
  // frees their pixels only once it has drawn something after them.
  size_t destroyed = 0;
};

// A picture not drawn for this long gives up the renderer's copy, and one
// loaded and not drawn its bytes; the next draw uploads it again.
constexpr double kIdleSeconds = 2.0;

// The renderer's copy of a Texture2D. Its rows keep the byte copy's order
// (bottom row first) and texture coordinates count v from the bottom row,
// so an upload of any rectangle is one straight copy with no flipping.
class SdlGpuTexture : public GpuTexture {
 public:
  // `part` is the rectangle of the picture it holds (all of it, or the
  // part of a mostly clear picture that is not clear: see KeptPart).
  SdlGpuTexture(std::shared_ptr<RendererToken> owner, SDL_Texture* tex, Uint32 format, Texture2D* of, SDL_Rect part)
      : owner_(std::move(owner)), tex_(tex), format_(format), of_(of), part_(part),
        whole_(part.x == 0 && part.y == 0 && part.w == of->Width() && part.h == of->Height()) {
    slot_ = owner_->textures.size();
    owner_->textures.push_back(this);
  }
  ~SdlGpuTexture() override {
    // Out of the list in place of the last one.
    std::vector<SdlGpuTexture*>& list = owner_->textures;
    list[slot_] = list.back();
    list[slot_]->slot_ = slot_;
    list.pop_back();
    if (owner_->renderer) {
      SDL_DestroyTexture(tex_);
      ++owner_->destroyed;
    }
  }
  void Upload(const uint8_t* pixels, int width, int, int x, int y, int w, int h) override {
    if (!owner_->renderer || w <= 0 || h <= 0) return;
    if (!whole_) {
      // The first upload is the whole picture, clear outside the part; a
      // later one outside it (an edit) needs the whole picture held.
      const bool inside = x >= part_.x && y >= part_.y && x + w <= part_.x + part_.w && y + h <= part_.y + part_.h;
      if (uploads_++ > 0 && !inside) {
        stale_ = true;
        return;
      }
      const int x0 = std::max(x, part_.x), y0 = std::max(y, part_.y);
      w = std::min(x + w, part_.x + part_.w) - x0;
      h = std::min(y + h, part_.y + part_.h) - y0;
      x = x0;
      y = y0;
      if (w <= 0 || h <= 0) return;
    }
    const uint8_t* first = pixels + 4 * (static_cast<size_t>(x) + static_cast<size_t>(y) * width);
    const int pitch = width * 4;
    x -= part_.x;
    y -= part_.y;
    if (format_ == SDL_PIXELFORMAT_RGBA32) {
      SDL_Rect r{x, y, w, h};
      if (SDL_UpdateTexture(tex_, &r, first, pitch) != 0)
        Log::Warning(std::string("texture upload failed: ") + SDL_GetError());
      return;
    }
    // Reordered in bands of rows: a converted copy of a whole full-screen
    // picture would double what its upload takes.
    const int band = std::max(1, std::min(h, (256 << 10) / (w * 4)));
    std::vector<uint8_t> converted(static_cast<size_t>(w) * band * 4);
    for (int row = 0; row < h; row += band) {
      const int rows = std::min(band, h - row);
      SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, first + static_cast<size_t>(row) * pitch, pitch, format_,
                        converted.data(), w * 4);
      SDL_Rect r{x, y + row, w, rows};
      if (SDL_UpdateTexture(tex_, &r, converted.data(), w * 4) != 0) {
        Log::Warning(std::string("texture upload failed: ") + SDL_GetError());
        return;
      }
    }
  }
  void SetFilter(FilterMode mode) override { mode_ = mode; }
  FilterMode Filter() const { return mode_; }
  // How the next batch samples and blends it: the texture's own filter
  // unless `nearest` (texels drawn 1:1 look the same either way), blended
  // unless `opaque`. Set only when it changes.
  void Use(bool nearest, bool opaque) {
    SDL_ScaleMode scale = nearest || mode_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (!owner_->renderer) return;
    if (scale != scale_) {
      // The renderer's queued draws read the filter when they run: those of
      // this frame that drew it the other way go first.
      if (scale_ != SDL_ScaleModeBest) SDL_RenderFlush(owner_->renderer);
      SDL_SetTextureScaleMode(tex_, scale_ = scale);
    }
    if (blend != blend_) SDL_SetTextureBlendMode(tex_, blend_ = blend);
  }
  const RendererToken* Owner() const { return owner_.get(); }
  SDL_Texture* Texture() const { return tex_; }
  // Holds only a part of its picture; `Stale` once it must hold all of it.
  bool Part() const { return !whole_; }
  bool Stale() const { return stale_; }
  size_t HeldBytes() const { return static_cast<size_t>(part_.w) * static_cast<size_t>(part_.h) * 4; }
  void HoldWhole() { stale_ = true; }
  // A texture coordinate of the whole picture as one of the part held.
  SDL_FPoint InPart(SDL_FPoint uv) const {
    return {(uv.x * static_cast<float>(of_->Width()) - static_cast<float>(part_.x)) / static_cast<float>(part_.w),
            (uv.y * static_cast<float>(of_->Height()) - static_cast<float>(part_.y)) / static_cast<float>(part_.h)};
  }
  // The picture it is the copy of (which owns it).
  Texture2D* Of() const { return of_; }

 private:
  std::shared_ptr<RendererToken> owner_;
  SDL_Texture* tex_;
  Uint32 format_;
  Texture2D* of_;
  SDL_Rect part_;
  bool whole_;
  bool stale_ = false;
  int uploads_ = 0;
  size_t slot_ = 0;
  FilterMode mode_ = FilterMode::Bilinear;
  SDL_ScaleMode scale_ = SDL_ScaleModeBest;  // none set yet
  SDL_BlendMode blend_ = SDL_BLENDMODE_INVALID;
};

// The part of a picture the renderer holds. A file picture that is mostly
// clear (hair, earrings, overlays the size of the face) keeps the box of its
// texels that are not clear, with a margin of clear ones so that filtering
// at the box's edge samples what the whole picture gives, and clamping past
// it samples clear as the whole picture would. Sides keep whether they are
// powers of two (the way of drawing it meets stays the same).
constexpr int kPartMargin = 2;
constexpr int64_t kPartLeastSaving = 256 << 10;
SDL_Rect KeptPart(const Texture2D& t) {
  const int w = t.Width(), h = t.Height();
  const SDL_Rect whole{0, 0, w, h};
  if (!t.FromFile()) return whole;  // edited pictures change anywhere
  const Texture2D::Bounds b = t.ContentBounds();
  if (b.w <= 0 || b.h <= 0) return whole;  // drawn as nothing anyway
  auto side = [](int at, int size, int full, int& from, int& count) {
    from = std::max(0, at - kPartMargin);
    count = std::min(full, at + size + kPartMargin) - from;
    if (PowerOfTwo(full)) {
      from = 0;
      count = full;
    } else if (PowerOfTwo(count) && count < full) {
      if (from + count < full) ++count;
      else --from, ++count;
    }
  };
  SDL_Rect part{};
  side(b.x, b.w, w, part.x, part.w);
  side(b.y, b.h, h, part.y, part.h);
  // Worth it only where it saves a good share of a large picture (a small
  // one drawn scaled, an icon in a button, would be uploaded twice).
  const int64_t kept = static_cast<int64_t>(part.w) * part.h, all = static_cast<int64_t>(w) * h;
  if (kept * 4 > all * 3 || (all - kept) * 4 < kPartLeastSaving) return whole;
  return part;
}

// The frame a picture is taken of, held while a worker encodes it: three
// bytes a pixel while every pixel is opaque (a frame of the screen always
// is), handed to the encoder as the same RGBA rows, so the file is the same.
struct FrameCopy {
  int width = 0, height = 0, channels = 3;
  std::vector<unsigned char> bytes;

  void Start(int w, int h) {
    width = w;
    height = h;
    channels = 3;
    bytes.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
  }
  // Rows [y, y + count) from RGBA rows (top row first).
  void Put(int y, int count, const unsigned char* rgba) {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(count);
    if (channels == 3)
      for (size_t i = 0; i < n; ++i)
        if (rgba[4 * i + 3] != 255) {
          Widen(y);
          break;
        }
    unsigned char* to = bytes.data() + static_cast<size_t>(width) * static_cast<size_t>(y) * channels;
    if (channels == 4) {
      std::memcpy(to, rgba, n * 4);
      return;
    }
    for (size_t i = 0; i < n; ++i) std::memcpy(to + 3 * i, rgba + 4 * i, 3);
  }
  // RGBA rows for the encoder.
  bool Rows(int y, int count, unsigned char* into) const {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(count);
    const unsigned char* from = bytes.data() + static_cast<size_t>(width) * static_cast<size_t>(y) * channels;
    if (channels == 4) {
      std::memcpy(into, from, n * 4);
      return true;
    }
    for (size_t i = 0; i < n; ++i) {
      std::memcpy(into + 4 * i, from + 3 * i, 3);
      into[4 * i + 3] = 255;
    }
    return true;
  }

 private:
  // A pixel that is not opaque: four bytes a pixel from here on, the first
  // `rows` rows widened.
  void Widen(int rows) {
    std::vector<unsigned char> wide(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    Rows(0, rows, wide.data());
    bytes.swap(wide);
    channels = 4;
  }
};

struct ScreenshotJob {
  std::unique_ptr<BackgroundWork> work;
  std::function<void(bool)> done;
  // Set once the work has written its files (well or not); the next job
  // waits for it. Shared: the job may be collected while the next still looks.
  std::shared_ptr<std::atomic<bool>> written;
};

}  // namespace

struct SdlPlatform::Impl {
  PlatformOptions opt;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // target of the software fallback when headless
  std::shared_ptr<RendererToken> token = std::make_shared<RendererToken>();
  bool videoUp = false;
  bool quit = false;
  bool minimized = false;
  bool stale = true;  // the scene may have changed since the frame in the back buffer
  int screenW = 0, screenH = 0;  // what the canvases fit to
  int outW = 0, outH = 0;        // renderer output pixels
  int offX = 0, offY = 0;        // letterbox offset inside the output
  int frames = 0;
  int uploadFailures = 0;
  std::string rendererName;
  Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32;  // of the renderer's textures
  DrawList list;
  FrameGate shown;      // what the window shows; an unchanged frame is not drawn again
  bool presented = false;  // the last Render drew and presented a frame
  std::vector<SDL_Vertex> verts;
  std::vector<SDL_Vertex> partVerts;  // a batch cut to the part of its picture held
  std::vector<int> partIndices;
  // The kept layer: a frame's first batches drawn once into a texture of the
  // screen's size and copied while they stay the same, so a panel fading in
  // over a still screen, or a mask painted over a still face, draws only
  // what lies above them.
  SDL_Texture* kept = nullptr;
  size_t keptBatches = 0;  // batches the texture holds; 0 for none
  FrameGate keptFrom;      // the frame it was drawn from
  FrameGate lastFrame;     // the last frame drawn, pictures aside
  int keptFrames = 0;      // frames that copied it
  bool keptUnderBackdrop = false;  // it holds the screen behind an open panel
  int stillFrames = 0;     // game frames since the last one drawn
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id (1, 2, ...)
  bool mouseDown = false;
  std::vector<ScreenshotJob> jobs;
  double lastSweep = 0;  // RealTime of the last look for idle textures
  // The ways of drawing (DrawStates) met so far on the screen [0] and on the
  // kept layer [1], and those a kept layer waits for (DrawKept).
  std::array<uint32_t, 2> known{};
  uint32_t wanted = 0;

  ~Impl() {
    jobs.clear();  // each waits for its work
    CloseRenderer();
    // Video stays initialised for the process: tests make many platforms,
    // and unloading the GL driver each time costs more than keeping it.
  }

  void CloseRenderer() {
    DropKept();
    token->renderer = nullptr;
    token = std::make_shared<RendererToken>();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    window = nullptr;
    surface = nullptr;
  }

  bool OpenHeadless(int w, int h) {
    // Offscreen GL (Mesa's llvmpipe) first; the software renderer only when that fails.
    // The GL driver is loaded once and kept: loading it for every new target is slow.
    static bool glLoaded = videoUp && SDL_GL_LoadLibrary(nullptr) == 0;
    if (videoUp && glLoaded) {
      window = SDL_CreateWindow(opt.title.c_str(), 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
      if (renderer) PinGlDriver();  // loaded by now
      if (!renderer && window) {
        Log::Info(std::string("headless: no accelerated renderer (") + SDL_GetError() + "), using software");
        SDL_DestroyWindow(window);
        window = nullptr;
      }
    }
    if (!renderer) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
      if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    if (!renderer) {
      Log::Error(std::string("headless: cannot create a renderer: ") + SDL_GetError());
      return false;
    }
    return true;
  }

  bool OpenWindow() {
    int w = opt.width, h = opt.height;
    // Shown as large as fits on the desktop, keeping the screen's aspect.
    SDL_Rect usable;
    if (opt.fitToDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      float fit = std::min({1.0f, 0.92f * static_cast<float>(usable.w) / static_cast<float>(w),
                            0.92f * static_cast<float>(usable.h) / static_cast<float>(h)});
      w = std::max(64, static_cast<int>(static_cast<float>(w) * fit));
      h = std::max(64, static_cast<int>(static_cast<float>(h) * fit));
    }
    window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      Log::Error(std::string("cannot open a window: ") + SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(window, 120, 160);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer) PinGlDriver();
    if (!renderer) {
      Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), using software");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
      Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
      return false;
    }
    return true;
  }

  void AfterOpen() {
    token->renderer = renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    textureFormat = SDL_PIXELFORMAT_RGBA32;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
      rendererName = info.name;
      // The renderer's own layout when it takes it: Mesa's software
      // rasteriser draws B, G, R, A textures by its fast paths (a quarter
      // cheaper a pixel); uploads reorder the bytes once.
      for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) textureFormat = SDL_PIXELFORMAT_ARGB8888;
    }
    UpdateLayout();
    stale = true;
    known = {};
    wanted = 0;
    // Headless runs draw when asked, where no frame's time counts.
    if (!opt.headless) {
      DrawStates(kScreenAtOpen, nullptr);
      DrawKeptStates(kKeptAtOpen);
    }
  }

  void DrawKeptStates(uint32_t states) {
    if (SDL_Texture* layer = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_TARGET, 4, 4)) {
      DrawStates(states, layer);
      SDL_DestroyTexture(layer);
    }
  }

  // A frame that shows nothing new builds one way of drawing a kept layer
  // waits for, or one the window left for later: the screen does not move,
  // so the time it takes is not seen.
  void DrawOneKeptState() {
    if (opt.headless || !renderer) return;
    const uint32_t left = wanted & ~known[1];
    if (left != 0) return DrawKeptStates(left & (~left + 1));
    const uint32_t later = kScreenWhenStill & ~known[0];
    if (later == 0) return;
    DrawStates(later & (~later + 1), nullptr);
    stale = true;  // a corner pixel of the back buffer is its
  }

  // Mesa's software rasteriser builds a program for each new way of drawing
  // (blending, sampling filter, whether a texture's sides are powers of two,
  // the target's layout) at its first draw: 20-50 ms each, so a frame that
  // meets several new ones stalls for a tenth of a second or more. Each way
  // `states` names is drawn once into a corner pixel of `target` (the screen
  // when null), which the next frame drawn there covers. A GPU makes these
  // in no time.
  void DrawStates(uint32_t states, SDL_Texture* target) {
    states &= ~known[target ? 1 : 0];
    if (states == 0) return;
    if (target && SDL_SetRenderTarget(renderer, target) != 0) return;
    const SDL_Vertex tri[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                               {{1, 0}, {255, 255, 255, 255}, {1, 0}},
                               {{0, 1}, {255, 255, 255, 255}, {0, 1}}};
    SDL_RenderSetClipRect(renderer, nullptr);
    for (uint32_t s = 0; s < kDrawStates; ++s) {
      if (!(states & (1u << s))) continue;
      const SDL_BlendMode blend = s & kBlended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
      if (!(s & kTextured)) {
        SDL_SetRenderDrawBlendMode(renderer, blend);
        SDL_RenderGeometry(renderer, nullptr, tri, 3, nullptr, 0);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        continue;
      }
      const int w = s & kPowerOfTwoWide ? 2 : 3, h = s & kPowerOfTwoHigh ? 2 : 3;
      SDL_Texture* t = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
      if (!t) continue;
      const uint32_t texels[9] = {};
      SDL_UpdateTexture(t, nullptr, texels, w * 4);
      SDL_SetTextureBlendMode(t, blend);
      SDL_SetTextureScaleMode(t, s & kLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_RenderGeometry(renderer, t, tri, 3, nullptr, 0);
      // The queued draw reads the texture when it runs.
      SDL_RenderFlush(renderer);
      SDL_DestroyTexture(t);
    }
    if (target) SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderFlush(renderer);
    known[target ? 1 : 0] |= states;
  }

  void UpdateLayout() {
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return;
    int w = outW, h = outH;
    if (window && !opt.headless) {
      // Keep the screen's aspect within what the game is drawn for; bars elsewhere.
      float aspect = static_cast<float>(w) / static_cast<float>(h);
      if (aspect > opt.maxAspect) w = std::max(1, static_cast<int>(std::lround(h * opt.maxAspect)));
      else if (aspect < opt.minAspect) h = std::max(1, static_cast<int>(std::lround(w / opt.minAspect)));
    }
    screenW = w;
    screenH = h;
    offX = (outW - w) / 2;
    offY = (outH - h) / 2;
    stale = true;
    shown.Forget();
    DropKept();
  }

  // A screen that has gone still needs no kept layer until it moves again,
  // and the texture is a screen of memory.
  void CountStillFrame() {
    if (++stillFrames >= kKeptLayerStillFrames && !keptUnderBackdrop) FreeKeptTexture();
  }

  // The kept layer's texture goes; the frames it was judged by stay known.
  void FreeKeptTexture() {
    if (kept && renderer) SDL_DestroyTexture(kept);
    kept = nullptr;
    keptBatches = 0;
    keptUnderBackdrop = false;
  }

  void DropKept() {
    FreeKeptTexture();
    keptFrom.Forget();
    lastFrame.Forget();
  }

  SdlGpuTexture* GpuOf(Texture2D* t) {
    if (!t) return nullptr;
    auto* g = dynamic_cast<SdlGpuTexture*>(t->Gpu());
    if (g && g->Owner() == token.get() && !g->Stale()) {
      if (g->Filter() != t->filterMode) g->SetFilter(t->filterMode);  // changed without an Apply
      return g;
    }
    // One that had to be held whole stays so while it lives on this renderer.
    const SDL_Rect part = g && g->Owner() == token.get() ? SDL_Rect{0, 0, t->Width(), t->Height()} : KeptPart(*t);
    SDL_Texture* tex = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STATIC, part.w, part.h);
    if (!tex) {
      if (uploadFailures++ < 5)
        Log::Warning("cannot make a " + std::to_string(t->Width()) + "x" + std::to_string(t->Height()) +
                     " texture: " + SDL_GetError());
      return nullptr;
    }
    auto gpu = std::make_unique<SdlGpuTexture>(token, tex, textureFormat, t, part);
    SdlGpuTexture* made = gpu.get();
    t->AttachGpu(std::move(gpu));
    return made;
  }

  SDL_Rect ToOutput(const Rect& r) const {
    // Screen pixels (bottom-left origin) to output pixels (top-left origin).
    int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.xMax()));
    int y0 = static_cast<int>(std::floor(r.y)), y1 = static_cast<int>(std::ceil(r.yMax()));
    x0 = std::clamp(x0, 0, screenW); x1 = std::clamp(x1, 0, screenW);
    y0 = std::clamp(y0, 0, screenH); y1 = std::clamp(y1, 0, screenH);
    return {offX + x0, offY + screenH - y1, x1 - x0, y1 - y0};
  }

  void Draw(bool picture = false) {
    if (!renderer) return;
    BuildList(picture);
    Submit(picture);
  }

  void BuildList(bool picture) {
    list.Clear();
    Vector2 screen{static_cast<float>(screenW), static_cast<float>(screenH)};
    Canvas::BuildDrawList(list, screen, picture);
    // In use, whether or not this frame's pictures hide it: what an opaque
    // overlay covers must not be uploaded again the moment it goes.
    const double now = Texture2D::UseClock();
    for (const DrawBatch& b : list.batches)
      if (b.texture) b.texture->MarkUsed(now);
    // What has not been shown for a while goes before this frame uploads.
    LetIdleTexturesGo();
    DrawOnceIfTexturesWent();
    if (!opt.fastFill) return;
    // Pictures new to the renderer go up before the cull measures them:
    // measuring decodes a picture whose bytes went, and the first frame of
    // a scene would hold all of its pictures decoded at once. Each one's
    // bytes go as soon as the renderer holds it.
    for (const DrawBatch& b : list.batches)
      if (b.texture && b.indexCount > 0) GpuOf(b.texture);
    MarkBackdrop(list, screen);
    CullHidden(list, screen);
  }

  // Textures the renderer holds and no frame has shown for a while go
  // (before this frame uploads what it needs), with the bytes of pictures
  // loaded and never drawn since.
  void LetIdleTexturesGo() {
    const double now = Texture2D::UseClock();
    if (now - lastSweep < 1.0) return;
    lastSweep = now;
    std::vector<Texture2D*> idle;
    for (SdlGpuTexture* g : token->textures)
      if (g->Of()->LastUsed() < now - kIdleSeconds) idle.push_back(g->Of());
    for (Texture2D* t : idle) t->ReleaseGpu();
    const size_t dropped = Resources::DropIdleBytes(now - kIdleSeconds);
    if (!idle.empty() || dropped > 0) ReturnFreedMemory();
  }

  // Textures destroyed since the last frame (a scene that went, pictures
  // let go) keep their pixels in the renderer until it has drawn again: one
  // pixel drawn and sent first, so they are gone before this frame uploads
  // the new ones, not after (a switch would hold both scenes' pictures).
  // The frame drawn next covers that pixel.
  void DrawOnceIfTexturesWent() {
    if (token->destroyed == 0) return;
    token->destroyed = 0;
    const SDL_Rect pixel{offX, offY, 1, 1};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &pixel);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderFlush(renderer);
  }

  // How batch `b` of the list samples and blends: texels drawn 1:1 look the
  // same sampled by the nearest, and an opaque picture needs no blending.
  struct Way {
    bool nearest = false, opaque = false;
  };
  Way WayOf(const DrawBatch& b) const {
    if (!b.texture || !opt.fastFill) return {};
    return {DrawsTexelsOneToOne(list, b, b.texture->Width(), b.texture->Height()),
            b.texture->AllOpaque() && AllVerticesOpaque(list, b)};
  }
  // The way of drawing (DrawStates) batch `b` meets, drawn `way`.
  static uint32_t StateOf(const DrawBatch& b, Way way) {
    if (!b.texture) return kBlended;  // plain colour blends as the renderer draws
    uint32_t s = kTextured;
    if (!way.opaque) s |= kBlended;
    if (!way.nearest && b.texture->filterMode != FilterMode::Point) s |= kLinear;
    if (PowerOfTwo(b.texture->Width())) s |= kPowerOfTwoWide;
    if (PowerOfTwo(b.texture->Height())) s |= kPowerOfTwoHigh;
    return s;
  }
  uint32_t StatesOf(size_t first, size_t end) const {
    uint32_t states = 0;
    for (size_t i = first; i < end; ++i)
      if (list.batches[i].indexCount > 0) states |= 1u << StateOf(list.batches[i], WayOf(list.batches[i]));
    return states;
  }

  // Draws `list` into the back buffer.
  void Submit(bool picture) {
    SDL_RenderSetClipRect(renderer, nullptr);
    const Color32 bg = ToColor32(opt.clearColor);
    const SDL_Rect screenRect{offX, offY, screenW, screenH};
    const bool letterboxed = offX != 0 || offY != 0 || screenW != outW || screenH != outH;
    // Pictures of the game alone leave out canvases: not the screen's frame.
    const size_t from = picture || !opt.fastFill ? 0 : DrawKept(bg, screenRect, letterboxed);
    if (from == 0 && letterboxed) {
      // Black bars, the game's background inside them.
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
      SDL_RenderFillRect(renderer, &screenRect);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    } else if (from == 0) {
      // A clear writes the same bytes as a fill without blending, for far less.
      SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
      SDL_RenderClear(renderer);
    }
    DrawBatches(from, list.batches.size(), offX, offY, letterboxed ? &screenRect : nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    ++frames;
    stillFrames = 0;
    // A picture of the game alone is not what the screen shows.
    stale = picture;
  }

  // The triangles of batch `b`, whose picture `gpu` holds in part, cut to
  // that part and in its texture coordinates (the renderer takes only
  // coordinates inside a texture). Outside the part the picture is clear:
  // what is cut away drew nothing.
  void CutToPart(const DrawBatch& b, const SdlGpuTexture& gpu) {
    partVerts.clear();
    partIndices.clear();
    const int* index = list.indices.data() + b.firstIndex;
    for (uint32_t i = 0; i + 2 < b.indexCount; i += 3) {
      std::array<std::array<SDL_Vertex, 8>, 2> poly;
      int n = 3;
      for (int k = 0; k < 3; ++k) {
        poly[0][k] = verts[static_cast<size_t>(index[i + k])];
        poly[0][k].tex_coord = gpu.InPart(poly[0][k].tex_coord);
      }
      // One side of the unit square at a time: u >= 0, u <= 1, v >= 0, v <= 1.
      for (int side = 0, from = 0; side < 4 && n > 0; ++side, from ^= 1) {
        auto inside = [side](const SDL_Vertex& v) {
          const float c = side < 2 ? v.tex_coord.x : v.tex_coord.y;
          return side % 2 == 0 ? c : 1.0f - c;
        };
        const std::array<SDL_Vertex, 8>& in = poly[from];
        std::array<SDL_Vertex, 8>& out = poly[from ^ 1];
        int m = 0;
        for (int k = 0; k < n; ++k) {
          const SDL_Vertex& a = in[k];
          const SDL_Vertex& c = in[(k + 1) % n];
          const float da = inside(a), dc = inside(c);
          if (da >= 0) out[m++] = a;
          if ((da < 0) != (dc < 0) && m < 8) out[m++] = Between(a, c, da / (da - dc));
        }
        n = m;
        if (side == 3) poly[0] = out;
      }
      if (n < 3) continue;
      const int first = static_cast<int>(partVerts.size());
      for (int k = 0; k < n; ++k) {
        SDL_Vertex v = poly[0][k];
        v.tex_coord.x = std::clamp(v.tex_coord.x, 0.0f, 1.0f);
        v.tex_coord.y = std::clamp(v.tex_coord.y, 0.0f, 1.0f);
        partVerts.push_back(v);
      }
      for (int k = 1; k + 1 < n; ++k) partIndices.insert(partIndices.end(), {first, first + k, first + k + 1});
    }
  }
  static SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& c, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mix8 = [t](Uint8 x, Uint8 y) {
      return x == y ? x : static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {{mix(a.position.x, c.position.x), mix(a.position.y, c.position.y)},
            {mix8(a.color.r, c.color.r), mix8(a.color.g, c.color.g), mix8(a.color.b, c.color.b), mix8(a.color.a, c.color.a)},
            {mix(a.tex_coord.x, c.tex_coord.x), mix(a.tex_coord.y, c.tex_coord.y)}};
  }

  // Batches [first, end) of `list` into the current target, the screen's
  // bottom-left corner at output pixel (x, y + screenH); `bounds` clips what
  // has no clip of its own.
  void DrawBatches(size_t first, size_t end, int x, int y, const SDL_Rect* bounds) {
    if (first >= end) return;
    verts.resize(list.vertices.size());
    const float top = static_cast<float>(y + screenH);
    for (size_t i = 0; i < list.vertices.size(); ++i) {
      const DrawVertex& v = list.vertices[i];
      verts[i] = {{static_cast<float>(x) + v.position.x, top - v.position.y},
                  {v.color.r, v.color.g, v.color.b, v.color.a},
                  {v.uv.x, v.uv.y}};
    }
    uint32_t& met = known[SDL_GetRenderTarget(renderer) ? 1 : 0];
    for (size_t bi = first; bi < end; ++bi) {
      const DrawBatch& b = list.batches[bi];
      if (b.indexCount == 0) continue;
      SdlGpuTexture* gpu = GpuOf(b.texture);
      if (b.texture && !gpu) continue;
      // A part is drawn texel for pixel only, where cutting its triangles
      // moves no pixel; drawn any other way the picture is held whole.
      if (gpu && gpu->Part() && !DrawsTexelsOneToOne(list, b, b.texture->Width(), b.texture->Height())) {
        gpu->HoldWhole();
        gpu = GpuOf(b.texture);
        if (!gpu) continue;
      }
      const bool part = gpu && gpu->Part();
      if (part) CutToPart(b, *gpu);
      if (gpu) b.texture->Drawn();
      SDL_Texture* tex = gpu ? gpu->Texture() : nullptr;
      const Way way = WayOf(b);
      if (gpu) gpu->Use(way.nearest, way.opaque);
      met |= 1u << StateOf(b, way);
      if (b.clip) {
        SDL_Rect c = ToOutput(*b.clip);
        c.x += x - offX;
        c.y += y - offY;
        if (c.w <= 0 || c.h <= 0) continue;
        SDL_RenderSetClipRect(renderer, &c);
      } else {
        SDL_RenderSetClipRect(renderer, bounds);
      }
      if (part) {
        if (!partIndices.empty())
          SDL_RenderGeometry(renderer, tex, partVerts.data(), static_cast<int>(partVerts.size()), partIndices.data(),
                             static_cast<int>(partIndices.size()));
        continue;
      }
      SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()),
                         list.indices.data() + b.firstIndex, static_cast<int>(b.indexCount));
    }
  }

  // Puts the kept layer on the screen when the frame starts with what it
  // holds, or keeps a new one when the frame's first batches are those of
  // the last frame and fill enough pixels to be worth a copy; returns how
  // many batches are on the screen by it (0: none, the frame is drawn whole).
  // The layer is drawn the way the screen would be and copied texel for
  // pixel without blending, so the pixels are the same to the byte.
  size_t DrawKept(Color32 bg, const SDL_Rect& screenRect, bool letterboxed) {
    const size_t n = list.batches.size();
    if (keptBatches > 0 && keptFrom.SameBatchesAtStart(list) >= keptBatches) {
      lastFrame.Remember(list);
      CopyKept(screenRect, letterboxed);
      ++keptFrames;
      return keptBatches;
    }
    size_t still = lastFrame.SameBatchesAtStart(list);
    lastFrame.Remember(list);
    keptBatches = 0;
    keptUnderBackdrop = false;
    // A frame that is the last one again keeps only the screen behind an
    // open panel (what lies under its dim): what changes next is not known
    // but that, and a screen that does not change is not drawn again. Nor
    // is one drawn after frames that drew nothing (a picture now and then):
    // only a screen that moves frame after frame copies the layer again.
    if (still >= n) still = BatchesToBackdrop(list);
    const Vector2 screen{static_cast<float>(screenW), static_cast<float>(screenH)};
    if (still == 0 || still >= n || stillFrames > 1 || ScreensFilled(list, 0, still, screen) < kKeptLayerScreens) {
      FreeKeptTexture();
      return 0;
    }
    if (!MakeKept(bg, still)) return 0;
    CopyKept(screenRect, letterboxed);
    return still;
  }

  // Draws batches [0, count) of the list into the kept layer; false when
  // it cannot, or would build ways of drawing in this frame (see
  // DrawStates): the layer then waits until still frames have built them.
  bool MakeKept(Color32 bg, size_t count) {
    if (!kept) kept = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_TARGET, screenW, screenH);
    if (!kept) return false;
    if (const uint32_t missing = opt.headless ? 0 : StatesOf(0, count) & ~known[1]) {
      wanted |= missing;
      return false;
    }
    if (SDL_SetRenderTarget(renderer, kept) != 0) return false;
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer);
    DrawBatches(0, count, 0, 0, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    keptFrom.Remember(list);
    keptBatches = count;
    return true;
  }

  // A window gone still under an open panel keeps the screen behind it, in
  // a frame that shows nothing new (its time is not seen), and holds it
  // while the panel shows: the frame that answers a tap on the panel copies
  // it instead of drawing all that lies under the dim.
  void KeepUnderBackdrop() {
    if (opt.headless || !opt.fastFill || !renderer || keptUnderBackdrop) return;
    const size_t under = BatchesToBackdrop(list);
    const Vector2 screen{static_cast<float>(screenW), static_cast<float>(screenH)};
    if (under == 0 || under >= list.batches.size() || ScreensFilled(list, 0, under, screen) < kKeptLayerScreens) return;
    if (keptBatches >= under && keptFrom.SameBatchesAtStart(list) >= keptBatches) return;  // one holds it already
    if (MakeKept(ToColor32(opt.clearColor), under)) keptUnderBackdrop = true;
  }

  void CopyKept(const SDL_Rect& screenRect, bool letterboxed) {
    if (letterboxed) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(kept, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer, kept, nullptr, &screenRect);
  }

  void EnsureDrawn() {
    if (stale) Draw();
  }

  // The game's picture of itself (without the canvases that stay out of
  // pictures), read a band at a time into `frame`.
  bool ReadPicture(FrameCopy& frame) {
    Draw(true);
    frame.Start(screenW, screenH);
    std::vector<unsigned char> band(static_cast<size_t>(screenW) * kPngBandRows * 4);
    for (int y = 0; y < screenH; y += kPngBandRows) {
      const int rows = std::min(kPngBandRows, screenH - y);
      if (!ReadRows(y, rows, band.data())) return false;
      frame.Put(y, rows, band.data());
    }
    return true;
  }

  // Rows [y, y + count) of the frame drawn last (top row first).
  bool ReadRows(int y, int count, unsigned char* into) {
    SDL_Rect r{offX, offY + y, screenW, count};
    if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, into, screenW * 4) != 0) {
      Log::Error(std::string("screenshot: cannot read the frame: ") + SDL_GetError());
      return false;
    }
    return true;
  }

  Vector2 FromWindow(float wx, float wy) const {
    // Window coordinates to output pixels (high-DPI windows differ), then to
    // screen pixels with the bottom-left origin, at the pixel's centre.
    int ww = 1, wh = 1;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(outW) / static_cast<float>(ww) : 1;
    float sy = wh > 0 ? static_cast<float>(outH) / static_cast<float>(wh) : 1;
    float px = (wx + 0.5f) * sx - static_cast<float>(offX);
    float py = (wy + 0.5f) * sy - static_cast<float>(offY);
    return {px, static_cast<float>(screenH) - py};
  }

  Vector2 FromTouch(float nx, float ny) const {
    float px = nx * static_cast<float>(outW) - static_cast<float>(offX);
    float py = ny * static_cast<float>(outH) - static_cast<float>(offY);
    return {px, static_cast<float>(screenH) - py};
  }

  int FingerId(SDL_FingerID f, bool create) {
    if (auto it = fingers.find(f); it != fingers.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken; ++id) {
      taken = false;
      for (auto& [k, v] : fingers) taken = taken || v == id;
      if (!taken) break;
    }
    fingers[f] = id;
    return id;
  }

  void HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        UpdateLayout();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        shown.Forget();  // uncovered: the window system may have lost what it showed
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        minimized = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        minimized = false;
        UpdateLayout();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // A press cannot finish while another window has the pointer.
        if (mouseDown) {
          mouseDown = false;
          Input::InjectPointer(0, PointerPhase::Canceled, Input::MousePosition());
        }
        break;
      default:
        break;
    }
  }

  void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown) {
          mouseDown = true;
          Input::InjectPointer(0, PointerPhase::Began, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown) {
          mouseDown = false;
          Input::InjectPointer(0, PointerPhase::Ended, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectPointer(0, PointerPhase::Moved, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        Vector2 p = FromTouch(e.tfinger.x, e.tfinger.y);
        PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Began
                             : e.type == SDL_FINGERUP ? PointerPhase::Ended
                                                      : PointerPhase::Moved;
        Input::InjectPointer(id, phase, p);
        if (e.type == SDL_FINGERUP) fingers.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          Input::InjectBackKey();
        break;
      case SDL_RENDER_DEVICE_RESET:
        // The renderer lost its textures: make them again on the next draw.
        token->renderer = nullptr;
        token = std::make_shared<RendererToken>();
        token->renderer = renderer;
        stale = true;
        shown.Forget();
        kept = nullptr;  // gone with the renderer's textures
        DropKept();
        break;
      case SDL_RENDER_TARGETS_RESET:
        shown.Forget();
        DropKept();  // its pixels are lost
        break;
      default:
        break;
    }
  }

  void CollectScreenshots(bool wait) {
    for (size_t i = 0; i < jobs.size();) {
      ScreenshotJob& j = jobs[i];
      if (!wait && !j.work->Finished()) { ++i; continue; }
      bool ok = j.work->Wait();
      if (ok) KeepDataFolder();
      auto done = std::move(j.done);
      jobs.erase(jobs.begin() + static_cast<long>(i));
      ReturnFreedMemory();  // the frame's pixels and their encoding
      if (done) done(ok);
    }
  }
};

SdlPlatform::SdlPlatform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlPlatform::~SdlPlatform() {
  if (g_currentPlatform == this) g_currentPlatform = nullptr;
  if (g_uploaderOwner == this) {
    Texture2D::SetUploader({});
    g_uploaderOwner = nullptr;
  }
}

SdlPlatform* SdlPlatform::Current() { return g_currentPlatform; }

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformOptions& options) {
  auto impl = std::make_unique<Impl>();
  impl->opt = options;
  impl->opt.width = std::clamp(options.width, 1, 16384);
  impl->opt.height = std::clamp(options.height, 1, 16384);
  if (!(impl->opt.minAspect > 0)) impl->opt.minAspect = 0.01f;
  if (!(impl->opt.maxAspect >= impl->opt.minAspect)) impl->opt.maxAspect = 100.0f;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (options.headless) {
    // No display and no sound card needed.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  impl->videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!impl->videoUp) {
    if (!options.headless) {
      Log::Error(std::string("no display: ") + SDL_GetError() + " (try --headless)");
      return nullptr;
    }
    Log::Info(std::string("headless: offscreen video unavailable (") + SDL_GetError() + ")");
  }
  MakeCacheHome();
  bool ok = options.headless ? impl->OpenHeadless(impl->opt.width, impl->opt.height) : impl->OpenWindow();
  if (!ok) return nullptr;
  impl->AfterOpen();
  std::unique_ptr<SdlPlatform> p(new SdlPlatform(std::move(impl)));
  g_currentPlatform = p.get();
  // A window's frames are timed: a scene being got ready uploads its
  // pictures in its preparation's slices. Runs that draw only when asked
  // keep uploading at the first draw.
  if (!options.headless && !options.drawOnDemand) {
    Impl* m = p->impl_.get();
    Texture2D::SetUploader([m](Texture2D& t) { return m->renderer && m->GpuOf(&t) != nullptr; });
    Texture2D::HoldUploadsAhead(false);
    g_uploaderOwner = p.get();
  } else if (g_uploaderOwner) {
    Texture2D::SetUploader({});
    g_uploaderOwner = nullptr;
  }
  return p;
}

void SdlPlatform::PollInput() {
  Impl& m = *impl_;
  if (!m.jobs.empty()) m.CollectScreenshots(false);
  if (m.opt.headless) return;  // nothing arrives offscreen
  SDL_Event e;
  while (SDL_PollEvent(&e)) m.HandleEvent(e);
}

void SdlPlatform::Render(bool sceneStarting) {
  Impl& m = *impl_;
  m.CountStillFrame();
  if (m.opt.headless || m.opt.drawOnDemand) {
    // Drawn only when someone looks (a pixel probe, a screenshot).
    m.stale = true;
    return;
  }
  m.presented = false;
  if (m.minimized) {
    // Nothing to show; don't spin the frame loop.
    SDL_Delay(16);
    m.stale = true;
    m.shown.Forget();
    return;
  }
  // Before its start steps a scene is as its file built it (a panel not yet
  // shown, a layout not yet fitted): the window keeps the last frame.
  if (!m.renderer || sceneStarting) return;
  m.BuildList(false);
  // The same frame again shows nothing new: leave the window as it is.
  if (!m.shown.Changed(m.list)) {
    m.DrawOneKeptState();
    m.KeepUnderBackdrop();
    Texture2D::HoldUploadsAhead(false);
    return;
  }
  const auto drawStart = std::chrono::steady_clock::now();
  m.Submit(false);
  SDL_RenderPresent(m.renderer);
  m.shown.Remember(m.list);
  m.presented = true;
  // After a frame whose drawing took much of a frame's time, the next one
  // has no room for uploads ahead.
  Texture2D::HoldUploadsAhead(std::chrono::steady_clock::now() - drawStart > kBusyDraw);
  m.stale = true;  // the back buffer's content is undefined after presenting
}

bool SdlPlatform::Presented() const { return impl_->presented; }

void SdlPlatform::WaitForEvents(double seconds) {
  if (impl_->opt.headless || !(seconds > 0)) return;
  int ms = static_cast<int>(std::min(seconds, 1.0) * 1000.0);
  // Leaves the event in the queue; the next PollInput takes it.
  if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

bool SdlPlatform::QuitRequested() const { return impl_->quit; }
void SdlPlatform::RequestQuit() { impl_->quit = true; }
bool SdlPlatform::Headless() const { return impl_->opt.headless; }

Vector2 SdlPlatform::ScreenSize() const {
  return {static_cast<float>(impl_->screenW), static_cast<float>(impl_->screenH)};
}

void SdlPlatform::SetScreenSize(int width, int height) {
  Impl& m = *impl_;
  width = std::clamp(width, 1, 16384);
  height = std::clamp(height, 1, 16384);
  if (!m.opt.headless) {
    SDL_SetWindowSize(m.window, width, height);
    m.UpdateLayout();
    return;
  }
  if (width == m.screenW && height == m.screenH) return;
  // A new offscreen target; textures attach to the new renderer on their next draw.
  m.CloseRenderer();
  m.opt.width = width;
  m.opt.height = height;
  if (m.OpenHeadless(width, height)) m.AfterOpen();
}

Color32 SdlPlatform::ReadPixel(int x, int y) {
  Impl& m = *impl_;
  if (!m.renderer || x < 0 || y < 0 || x >= m.screenW || y >= m.screenH) return {};
  m.EnsureDrawn();
  uint8_t px[4] = {0, 0, 0, 0};
  SDL_Rect r{m.offX + x, m.offY + m.screenH - 1 - y, 1, 1};
  if (SDL_RenderReadPixels(m.renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return {};
  return {px[0], px[1], px[2], px[3]};
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& path) {
  Impl& m = *impl_;
  if (!m.renderer) return false;
  // Encoded as the rows are read: no copy of the whole frame.
  m.Draw();
  const bool ok = WritePngFile(path, m.screenW, m.screenH,
                               [&m](int y, int count, unsigned char* into) { return m.ReadRows(y, count, into); });
  ReturnFreedMemory();
  return ok;
}

void SdlPlatform::SaveScreenshotAsync(const std::filesystem::path& path, std::function<void(bool)> done) {
  SaveScreenshotAsync(std::vector<PictureFile>{{path, 0}}, std::move(done));
}

void SdlPlatform::SaveScreenshotAsync(std::vector<PictureFile> files, std::function<void(bool)> done) {
  Impl& m = *impl_;
  auto frame = std::make_shared<FrameCopy>();
  if (!m.renderer || !m.ReadPicture(*frame)) {
    if (done) done(false);
    return;
  }
  int w = m.screenW, h = m.screenH;
  // Files go down in the order the pictures were taken: a later picture of
  // the same name must never be replaced by an earlier one finishing last.
  // (A page does each at once, so there the order holds by itself.)
  std::shared_ptr<std::atomic<bool>> previous = m.jobs.empty() ? nullptr : m.jobs.back().written;
  auto written = std::make_shared<std::atomic<bool>>(false);
  auto work = std::make_unique<BackgroundWork>([frame, previous, written, files = std::move(files), w, h]() mutable {
    while (previous && !previous->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Each size is encoded once (the picture and the gallery's copy are the
    // same file), and the frame goes before the files are written.
    auto widthOf = [w](const PictureFile& f) { return f.maxWidth > 0 && f.maxWidth < w ? f.maxWidth : w; };
    std::map<int, std::vector<unsigned char>> encoded;
    for (const PictureFile& f : files) {
      const int width = widthOf(f);
      if (encoded.count(width)) continue;
      std::vector<unsigned char>& png = encoded[width];
      std::string why;
      bool ok = true;
      if (width < w) {
        int sw = 0, sh = 0;
        std::vector<unsigned char> small = ShrinkRgba(frame->bytes.data(), w, h, width, sw, sh, frame->channels);
        ok = EncodePng(sw, sh, PngRowsOf(small.data(), sw), png, why);
      } else {
        ok = EncodePng(w, h, [&frame](int y, int count, unsigned char* into) { return frame->Rows(y, count, into); },
                       png, why);
      }
      if (!ok) Log::Error("screenshot: cannot encode " + f.path.string() + ": " + why);
    }
    frame.reset();
    bool ok = true;
    for (const PictureFile& f : files)
      ok = WritePngBytes(f.path, encoded[widthOf(f)]) && ok;
    written->store(true);
    return ok;
  });
  m.jobs.push_back({std::move(work), std::move(done), std::move(written)});
}

void SdlPlatform::FinishScreenshots() { impl_->CollectScreenshots(true); }

bool SdlPlatform::FinishScreenshots(double seconds) {
  Impl& m = *impl_;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(seconds, 0.0));
  for (;;) {
    m.CollectScreenshots(false);
    if (m.jobs.empty()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void SdlPlatform::Present() {
  Impl& m = *impl_;
  if (m.opt.headless || !m.renderer) return;
  m.Draw();
  SDL_RenderPresent(m.renderer);
  m.stale = true;
}

void SdlPlatform::Invalidate() { impl_->stale = true; }
void SdlPlatform::DrawFrame() { impl_->Draw(); }
std::string SdlPlatform::RendererName() const { return impl_->rendererName; }
int SdlPlatform::FramesDrawn() const { return impl_->frames; }
int SdlPlatform::KeptLayerFrames() const { return impl_->keptFrames; }

size_t SdlPlatform::TextureBytes() const {
  size_t bytes = 0;
  for (const SdlGpuTexture* g : impl_->token->textures) bytes += g->HeldBytes();
  return bytes;
}

}  // namespace core
