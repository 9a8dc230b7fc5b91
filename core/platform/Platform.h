#pragma once
// What the platform layer supplies around the frame: input, drawing, the
// screen's size and its pixels. Game code asks the engine for it
// (Engine::GetPlatform) and never names the concrete one: SdlPlatform in the
// program, NullPlatform in tests that need a screen size but no pixels.
#include <filesystem>
#include <functional>
#include <vector>

#include "core/math/Math.h"

namespace core {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual void PollInput() {}
  // Draws the frame. `sceneStarting`: the scene was built this frame and
  // its components start next frame, so in a window nothing of it is shown
  // yet (its first picture is the one its start steps leave).
  virtual void Render(bool sceneStarting = false) { (void)sceneStarting; }
  virtual bool QuitRequested() const { return false; }
  // Ends the run after this frame, as closing the window would.
  virtual void RequestQuit() = 0;
  // True when nobody sees the screen (no window).
  virtual bool Headless() const = 0;
  // Screen pixels the canvases fit to.
  virtual Vector2 ScreenSize() const = 0;

  // The pixel at (x, y), bottom-left origin, of the frame as drawn now.
  // Out of range or without pixels: (0, 0, 0, 0).
  virtual Color32 ReadPixel(int x, int y) = 0;
  // Writes the current frame as PNG (temp file, then rename).
  virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;
  // The game's picture of itself, taken now and written later; `done` runs
  // on the main thread between frames.
  virtual void SaveScreenshotAsync(const std::filesystem::path& path, std::function<void(bool)> done = {}) = 0;
  // One picture into several files, each scaled down to `maxWidth` when
  // that is positive and smaller (thumbnails); `done` hears true when every
  // file was written.
  struct PictureFile {
    std::filesystem::path path;
    int maxWidth = 0;
  };
  virtual void SaveScreenshotAsync(std::vector<PictureFile> files, std::function<void(bool)> done = {}) = 0;
  // Waits at most `seconds` for pictures still being written; true when none is left.
  virtual bool FinishScreenshots(double seconds) = 0;
};

// A screen of a given size with no pixels: reads are transparent black and
// pictures are never written (their `done` says so after the frame).
class NullPlatform : public Platform {
 public:
  explicit NullPlatform(Vector2 size = {1080, 1920}) : size_(size) {}
  bool QuitRequested() const override { return quit_; }
  void RequestQuit() override { quit_ = true; }
  bool Headless() const override { return true; }
  Vector2 ScreenSize() const override { return size_; }
  void SetScreenSize(Vector2 size) { size_ = size; }
  Color32 ReadPixel(int, int) override { return {0, 0, 0, 0}; }
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }
  void SaveScreenshotAsync(const std::filesystem::path& path, std::function<void(bool)> done = {}) override;
  void SaveScreenshotAsync(std::vector<PictureFile> files, std::function<void(bool)> done = {}) override;
  bool FinishScreenshots(double) override { return true; }

 private:
  Vector2 size_;
  bool quit_ = false;
};

}  // namespace core
