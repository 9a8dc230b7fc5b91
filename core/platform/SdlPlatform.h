#pragma once
// The platform layer on SDL2: a window (or an offscreen target when
// headless), input forwarded to core::Input, and drawing of the canvases.
// Headless runs draw only when pixels are asked for.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/math/Math.h"

namespace core {

struct PlatformOptions {
  bool headless = false;
  int width = 1080, height = 1920;  // screen pixels (the window may be shown smaller)
  std::string title = "Makeover";
  // Interactive windows: the screen keeps its aspect (width / height) in this
  // range and the rest of the window is letterboxed.
  float minAspect = 9.0f / 21.0f;
  float maxAspect = 3.0f / 4.0f;
  bool vsync = true;
  // Draw only when pixels are asked for (a probe, a screenshot, Present), as
  // headless runs always do: a window that shows scripted play.
  bool drawOnDemand = false;
  // Interactive: the window is shown as large as fits on the display; else
  // it takes the size it is given (a page's canvas, sized by the page).
  bool fitToDesktop = true;
  Color clearColor{0, 0, 0, 1};
  // Leave out what cannot be seen, sample texels drawn 1:1 by the nearest,
  // copy opaque pictures without blending, keep what stays the same at the
  // start of a frame as one picture. Off only where a test checks that none
  // of it changes a pixel.
  bool fastFill = true;
};

class SdlPlatform : public Platform {
 public:
  // Null (after a log line) when no video or renderer could be opened.
  static std::unique_ptr<SdlPlatform> Create(const PlatformOptions& options);
  // The platform that exists now, if any.
  static SdlPlatform* Current();
  ~SdlPlatform() override;

  void PollInput() override;
  // In a window, draws and presents the frame only when it would show
  // something the window does not show yet, and not while a new scene has
  // still to start.
  void Render(bool sceneStarting = false) override;
  // True when the last Render presented a new frame.
  bool Presented() const;
  // Waits until an event arrives or `seconds` (at most 1) pass; no wait
  // when headless.
  void WaitForEvents(double seconds);
  bool QuitRequested() const override;
  void RequestQuit() override;

  bool Headless() const override;
  // Screen pixels the canvases fit to.
  Vector2 ScreenSize() const override;
  // Headless: changes the offscreen target; interactive: resizes the window.
  void SetScreenSize(int width, int height);

  // The pixel at (x, y), bottom-left origin; draws the frame first if needed.
  // Out of range: (0, 0, 0, 0).
  Color32 ReadPixel(int x, int y) override;
  // Writes the current frame, all of what the screen shows, as PNG (temp
  // file, then rename).
  bool SaveScreenshot(const std::filesystem::path& path) override;
  // The game's picture of itself: takes the pixels of this frame now,
  // without the canvases left out of pictures (Canvas::inPictures), and
  // encodes on a worker thread; `done` runs on the main thread during a
  // later PollInput or FinishScreenshots (callbacks still pending when the
  // platform closes are dropped).
  void SaveScreenshotAsync(const std::filesystem::path& path, std::function<void(bool)> done = {}) override;
  // One capture into several files (thumbnails scaled down), encoded the same way.
  void SaveScreenshotAsync(std::vector<PictureFile> files, std::function<void(bool)> done = {}) override;
  // Waits for screenshots still being encoded and runs their callbacks.
  void FinishScreenshots();
  // The same for at most `seconds` of real time; true when none is left.
  bool FinishScreenshots(double seconds) override;

  // Draws the frame and shows it (windows that draw on demand).
  void Present();
  // Forces the next pixel read to draw again.
  void Invalidate();
  // Draws a frame now (tests and benchmarks).
  void DrawFrame();
  std::string RendererName() const;
  int FramesDrawn() const;
  // Frames that copied the kept layer (a still start of the frame drawn
  // once into a texture) instead of drawing what it holds.
  int KeptLayerFrames() const;
  // Bytes of texels the renderer's textures hold (a mostly clear picture
  // holds only its part that is not clear).
  size_t TextureBytes() const;

 private:
  struct Impl;
  explicit SdlPlatform(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace core
