#pragma once
// Loads pictures, textures, fonts and texts by path without extension under
// the assets folder ("UI/Canvas", "Art/star"). Results are cached; a missing
// resource gives an empty result and one log line naming the path.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Sprite;
class Texture2D;
class Font;

// Pictures (at their natural size) read and drawn on worker threads, or one
// at a time on the main thread where there are none: a scene switch gets
// its pictures ready over several frames while the old scene stays on
// screen. Each picture goes into the cache as it is done; the load holds
// them until it goes, so a cache release in between keeps them. They are
// uploaded at their first draw, once the old scene's are gone: the
// renderer never holds both scenes' pictures.
class PictureLoad {
 public:
  struct State;
  explicit PictureLoad(std::unique_ptr<State> state);
  ~PictureLoad();  // waits for the workers still drawing
  PictureLoad(const PictureLoad&) = delete;
  PictureLoad& operator=(const PictureLoad&) = delete;
  // Starts the workers (the first Step does, if not called before): they
  // draw on while the main thread does other things.
  void Begin();
  // One frame's share, main thread: takes what the workers finished and
  // starts more. True once every picture is in.
  bool Step(double budgetSeconds);
  // Everything left, now (a fixed-step run, a switch that cannot wait).
  void Finish() {
    while (!Step(1e9)) {
    }
  }
  float Progress() const;  // 0..1

 private:
  std::unique_ptr<State> state_;
};

class Resources {
 public:
  // PNG or SVG; an SVG is rasterised to fit inside w x h keeping its aspect
  // (0 x 0 = its natural size), a PNG is used at its own size.
  static std::shared_ptr<Sprite> LoadSprite(std::string_view path, int w = 0, int h = 0);
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view path, int w = 0, int h = 0);
  static std::shared_ptr<Font> LoadFont(std::string_view path);
  // Starts loading the pictures of `paths` the cache does not hold yet;
  // paths that name no picture are left out quietly (a build that wants
  // one says so).
  static std::unique_ptr<PictureLoad> LoadPictures(const std::vector<std::string>& paths);
  // A text file (".json" then ".txt" unless other extensions are given).
  static std::optional<std::string> LoadText(std::string_view path,
                                             std::initializer_list<std::string_view> exts = {".json", ".txt"});

  // The first existing file of `path` + one of `exts` under the assets
  // folder; empty when none exists or the path is absolute, contains "..",
  // or leads outside the folder (also through links).
  static std::filesystem::path Find(std::string_view path, std::initializer_list<std::string_view> exts);

  // Defaults to the build's assets folder (MAKEOVER_ASSETS_DIR); changing it
  // empties the cache.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // Forgets every cached resource (users keep what they hold).
  static void ClearCache();
  // Forgets the pictures nobody but the cache holds (at each scene load, so
  // what the scene left behind goes); fonts stay.
  static void ReleaseUnused();
  // Pictures not drawn nor asked for since `unusedSince` (Time::RealTime),
  // and those the renderer holds, give up their bytes, to be decoded again
  // when wanted; those read or edited keep them. How many did.
  static size_t DropIdleBytes(double unusedSince);
};

}  // namespace core
