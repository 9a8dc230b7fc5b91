#pragma once
// The bare SDL baselines: a screen opened the way the game opens its own
// (headless: the offscreen driver with a hidden GL window, as llvmpipe gives
// the game; otherwise a resizable window with vsync), nothing else. Used by
// bench/bare/bare_sdl.cpp and by the frame benchmarks, so the game's figures
// are ratios to SDL doing the same work on the same machine in the same run.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace bench {

class BareScreen {
 public:
  BareScreen(bool headless, int width, int height) : w_(width), h_(height) {
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    video_ = true;
    Uint32 flags = headless ? SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int at = headless ? 0 : SDL_WINDOWPOS_CENTERED;
    window_ = SDL_CreateWindow("bare", at, at, width, height, flags);
    if (!window_) return;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (headless ? 0 : SDL_RENDERER_PRESENTVSYNC));
  }
  ~BareScreen() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  BareScreen(const BareScreen&) = delete;
  BareScreen& operator=(const BareScreen&) = delete;

  bool Ok() const { return renderer_ != nullptr; }

  // One cleared frame, presented.
  void Present() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }

  // One frame that copies a full-screen picture 1:1, blended as the game
  // draws its pictures, finished by reading one pixel back (as the game's
  // frame benchmarks do).
  bool CopyFrame() {
    if (!texture_ && !MakePicture()) return false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    uint32_t px = 0;
    SDL_Rect one{w_ / 2, h_ / 2, 1, 1};
    return SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &px, 4) == 0;
  }

 private:
  bool MakePicture() {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w_, h_);
    if (!texture_) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(w_) * h_);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), w_ * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return true;
  }

  int w_, h_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace bench
