// Drawing, layout, text, raycasts and resources, checked headless on a small
// offscreen screen by probing pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/platform/ArtCache.h"
#include "core/platform/Device.h"
#include "core/platform/FontLookup.h"
#include "core/platform/ImageFile.h"
#include "core/platform/SdlPlatform.h"
#include "core/render/Cull.h"
#include "core/render/DrawList.h"
#include "core/render/Font.h"
#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"
#include "core/store/DataFolder.h"
#include "core/ui/Camera.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/OpacityGroup.h"
#include "core/ui/RawImage.h"
#include "core/ui/Raycast.h"
#include "core/ui/RectMask.h"
#include "core/ui/Text.h"
#include "core/util/Log.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

::testing::AssertionResult Near(Color32 got, Color32 want, int tol = 4) {
  auto d = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)); };
  if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                       << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

std::shared_ptr<Texture2D> Solid(int w, int h, Color32 c) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, c);
  t->Apply();
  return t;
}

// 2 x 2: red bottom-left, green bottom-right, blue top-left, white top-right.
std::shared_ptr<Texture2D> Quadrants() {
  auto t = std::make_shared<Texture2D>(2, 2);
  t->SetPixel32(0, 0, kRed);
  t->SetPixel32(1, 0, kGreen);
  t->SetPixel32(0, 1, kBlue);
  t->SetPixel32(1, 1, kWhite);
  t->filterMode = FilterMode::Point;
  t->Apply();
  return t;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    auto p = SdlPlatform::Create({.headless = true, .width = 200, .height = 200});
    ASSERT_TRUE(p);
    platform = p.get();
    engine->SetPlatform(std::move(p));
  }
  void TearDown() override { engine.reset(); }

  // The engine's platform and `plain` show the same pixels (pictures in `dir`).
  void ExpectSamePixels(SdlPlatform& plain, const fs::path& dir) {
    ASSERT_TRUE(platform->SaveScreenshot(dir / "fast.png"));
    ASSERT_TRUE(plain.SaveScreenshot(dir / "plain.png"));
    auto fast = LoadImageFile(dir / "fast.png"), slow = LoadImageFile(dir / "plain.png");
    ASSERT_TRUE(fast && slow);
    EXPECT_EQ(fast->RawData(), slow->RawData());
  }
  SceneObject* MakeCanvas(int sortingOrder = 0) {
    SceneObject* o = SceneObject::Create("Canvas");
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  // A rectangle placed by its bottom-left corner in screen pixels (canvas scale 1).
  static SceneObject* Place(SceneObject* parent, const char* name, Rect r) {
    SceneObject* o = SceneObject::Create(name, parent);
    LayoutRect& l = o->GetTransform().Layout();
    l.anchorMin = l.anchorMax = l.pivot = {0, 0};
    l.anchoredPosition = {r.x, r.y};
    l.sizeDelta = {r.width, r.height};
    return o;
  }
  static Image* MakeImage(SceneObject* parent, const char* name, Rect r, Color c,
                          std::shared_ptr<Sprite> sprite = nullptr) {
    auto* img = Place(parent, name, r)->AddComponent<Image>();
    img->color = c;
    img->sprite = std::move(sprite);
    return img;
  }
  Color32 At(int x, int y) { return platform->ReadPixel(x, y); }

  std::unique_ptr<Engine> engine;
  SdlPlatform* platform = nullptr;
};

TEST_F(RenderTest, TintedImagesAndDrawOrder) {
  SceneObject* top = MakeCanvas(5);  // made first, drawn last
  SceneObject* canvas = MakeCanvas(0);
  auto white = Sprite::Create(Solid(4, 4, kWhite));
  MakeImage(canvas, "red", {20, 20, 100, 100}, {1, 0, 0, 1}, white);
  MakeImage(canvas, "half", {60, 60, 100, 100}, {0, 0.5f, 0, 1});  // no picture: a colour rectangle
  MakeImage(top, "blue", {140, 20, 40, 40}, {0, 0, 1, 1});
  MakeImage(canvas, "under", {150, 30, 40, 40}, {1, 1, 1, 1});
  engine->Frame();

  EXPECT_TRUE(Near(At(30, 30), kRed));
  EXPECT_TRUE(Near(At(100, 100), {0, 128, 0, 255}));  // the later sibling covers the earlier one
  EXPECT_TRUE(Near(At(10, 10), kBlack));
  EXPECT_TRUE(Near(At(155, 35), kBlue));    // the higher sortingOrder wins
  EXPECT_TRUE(Near(At(185, 65), kWhite));   // outside the blue square
  EXPECT_EQ(platform->ReadPixel(500, 5), Color32{});  // off screen
  // Headless frames are drawn only when looked at.
  int drawn = platform->FramesDrawn();
  engine->RunFrames(10);
  EXPECT_EQ(platform->FramesDrawn(), drawn);
  At(30, 30);
  At(31, 30);
  EXPECT_EQ(platform->FramesDrawn(), drawn + 1);
}

TEST_F(RenderTest, ClearPicturesAndWhatAnOpaqueScreenHidesAreNotDrawn) {
  auto white = Sprite::Create(Solid(4, 4, kWhite));
  auto clear = Sprite::Create(Solid(4, 4, {0, 0, 0, 0}));
  auto almost = Solid(4, 4, kWhite);
  almost->SetPixel32(3, 3, {255, 255, 255, 254});
  almost->Apply();
  struct Case {
    const char* name;
    std::shared_ptr<Sprite> cover;  // over the whole screen, above a red square
    Color tint;
    Rect rect;
    size_t quads;  // drawn: the cover alone, or the square alone (1), or both (2)
  };
  const Case cases[] = {
      {"opaque picture", white, {1, 1, 1, 1}, {0, 0, 200, 200}, 1},
      {"plain colour", nullptr, {0, 0, 1, 1}, {-10, -10, 220, 220}, 1},
      {"one pixel not opaque", Sprite::Create(almost), {1, 1, 1, 1}, {0, 0, 200, 200}, 2},
      {"tinted see-through", white, {1, 1, 1, 0.99f}, {0, 0, 200, 200}, 2},
      {"short of the edge", white, {1, 1, 1, 1}, {0, 0, 200, 199}, 2},
      {"clear picture", clear, {1, 1, 1, 1}, {0, 0, 200, 200}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* canvas = MakeCanvas();
    MakeImage(canvas, "red", {20, 20, 50, 50}, {1, 0, 0, 1}, white);
    MakeImage(canvas, "cover", c.rect, c.tint, c.cover);
    engine->Frame();
    DrawList list;
    Canvas::BuildDrawList(list, {200, 200});
    size_t drawn = 0;
    for (const DrawBatch& b : list.batches) drawn += b.indexCount / 6;
    EXPECT_EQ(drawn, c.quads);
    // What is left out would not have shown.
    Color32 inside = At(30, 30);
    if (c.cover == clear) EXPECT_TRUE(Near(inside, kRed));
    else if (c.quads == 1) EXPECT_EQ(inside, At(150, 150));
    SceneObject::Destroy(canvas);
    engine->Frame();
  }
}

// Texels that any shift in sampling would show: every pixel differs from its neighbours.
std::shared_ptr<Texture2D> Noise(int w, int h, uint32_t seed, bool opaque) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^ seed;
      v *= 2654435761u;
      t->SetPixel32(x, y, {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                           opaque ? uint8_t{255} : static_cast<uint8_t>(v)});
    }
  t->Apply();
  return t;
}

TEST_F(RenderTest, LeavingOutWhatCannotBeSeenChangesNoPixel) {
  // A screen of everything the fast fill touches: a full-screen opaque
  // picture, a dim, a picture clear on its left squares and opaque on its
  // right, opaque pictures over them (1:1, mirrored, scaled), a turned one,
  // one clipped at half pixels, all at 1:1 or not.
  auto background = Sprite::Create(Noise(200, 200, 1, true));
  auto part = Noise(192, 128, 2, false);  // squares: clear, mixed, opaque
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 192; ++x) {
      Color32 c = part->GetPixel32(x, y);
      c.a = x < 64 ? 0 : x >= 128 ? 255 : c.a;
      part->SetPixel32(x, y, c);
    }
  part->Apply();
  auto cover = Sprite::Create(Noise(100, 70, 3, true));
  SceneObject* canvas = MakeCanvas();
  MakeImage(canvas, "background", {0, 0, 200, 200}, {1, 1, 1, 1}, background);
  MakeImage(canvas, "dim", {0, 0, 200, 200}, {0, 0, 0, 0.5f});
  MakeImage(canvas, "part", {-30, 10, 192, 128}, {1, 1, 1, 1}, Sprite::Create(part));
  // One picture drawn scaled first and 1:1 after, in the same frame.
  MakeImage(canvas, "turned", {20, 120, 60, 50}, {1, 1, 1, 1}, cover)->GetTransform().SetLocalRotation(20);
  MakeImage(canvas, "scaled", {0, 150, 130, 45}, {1, 1, 1, 1}, cover);
  SceneObject* mask = Place(canvas, "mask", {150.5f, 120.5f, 40, 60});
  mask->AddComponent<RectMask>();
  MakeImage(mask, "clipped", {-10, -10, 100, 70}, {1, 1, 1, 1}, cover);
  MakeImage(canvas, "cover", {40, 50, 100, 70}, {1, 1, 1, 1}, cover);
  MakeImage(canvas, "mirrored", {110, 100, 100, 70}, {1, 1, 1, 1}, cover)->GetTransform().SetLocalScale({-1, 1, 1});
  MakeImage(canvas, "tinted", {120, 0, 100, 70}, {1, 0.5f, 1, 0.7f}, cover);
  MakeImage(canvas, "on top", {60, 60, 30, 30}, {0.2f, 0.9f, 0.4f, 1});
  engine->Frame();

  DrawList all, culled;
  Canvas::BuildDrawList(all, {200, 200});
  Canvas::BuildDrawList(culled, {200, 200});
  CullHidden(culled, {200, 200});
  auto area = [](const DrawList& l) {
    double a = 0;
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
      Vector2 p = l.vertices[l.indices[i]].position, q = l.vertices[l.indices[i + 1]].position,
              r = l.vertices[l.indices[i + 2]].position;
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
  };
  EXPECT_LT(area(culled), area(all) - 100 * 70) << "what the cover hides, and the clear squares, are left out";

  fs::path dir = fs::temp_directory_path() / ("render_cull_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(platform->SaveScreenshot(dir / "fast.png"));
  auto plain = SdlPlatform::Create({.headless = true, .width = 200, .height = 200, .fastFill = false});
  ASSERT_TRUE(plain);
  platform = plain.get();
  engine->SetPlatform(std::move(plain));
  ASSERT_TRUE(platform->SaveScreenshot(dir / "plain.png"));
  auto fast = LoadImageFile(dir / "fast.png"), slow = LoadImageFile(dir / "plain.png");
  ASSERT_TRUE(fast && slow);
  EXPECT_EQ(fast->RawData(), slow->RawData());
  fs::remove_all(dir);
}

TEST(DrawListTest, TexelsOneToOneAreFoundInThinPiecesOfALargePicture) {
  // Pieces of a 1080 x 1920 picture drawn where its texels fall on pixels,
  // as the fill cuts them, and near misses; bottom-left, top-left,
  // top-right, bottom-right corners in pixels and texels.
  struct Case {
    const char* name;
    Rect at;      // pixels
    Rect texels;  // of the picture
    bool oneToOne;
  };
  const Case cases[] = {
      {"whole", {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, true},
      {"a column one pixel wide", {1079, 8, 1, 1904}, {1079, 8, 1, 1904}, true},
      {"a row one pixel high", {3, 1917, 1070, 1}, {3, 1917, 1070, 1}, true},
      {"a square far from the origin", {1016, 1856, 64, 64}, {1016, 1856, 64, 64}, true},
      {"shifted by whole texels", {100, 200, 8, 8}, {0, 0, 8, 8}, true},
      {"mirrored", {1072, 0, 8, 1920}, {8, 0, -8, 1920}, true},
      {"half a texel off", {1079, 8, 1, 1904}, {1078.5f, 8, 1, 1904}, false},
      {"a thousandth larger", {0, 0, 1080, 1920}, {0, 0, 1081, 1920}, false},
      {"one texel over two pixels", {1078, 8, 2, 1}, {1079, 8, 1, 1}, false},
  };
  Texture2D picture(1080, 1920);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    list.SetTexture(&picture);
    auto uv = [](float x, float y) { return Vector2{x / 1080.0f, y / 1920.0f}; };
    const Rect& p = c.at;
    const Rect& t = c.texels;
    const Vector2 pos[4] = {{p.x, p.y}, {p.x, p.yMax()}, {p.xMax(), p.yMax()}, {p.xMax(), p.y}};
    const Vector2 tex[4] = {uv(t.x, t.y), uv(t.x, t.yMax()), uv(t.xMax(), t.yMax()), uv(t.xMax(), t.y)};
    list.AddQuad(pos, tex, {255, 255, 255, 255});
    EXPECT_EQ(DrawsTexelsOneToOne(list, list.batches[0], 1080, 1920), c.oneToOne);
  }
}

TEST_F(RenderTest, KeepingTheStillStartOfAFrameChangesNoPixel) {
  // A still screen (a background, a dim, a clipped picture) under pictures
  // that move every frame; then the screen under them changes too, and
  // later nothing is drawn for a while. Each
  // frame is drawn by the fast platform, which keeps the still part as one
  // picture, and by one that draws everything, and must come out the same.
  auto noise = Sprite::Create(Noise(200, 200, 4, true));
  auto part = Sprite::Create(Noise(90, 60, 5, false));
  SceneObject* canvas = MakeCanvas();
  Image* background = MakeImage(canvas, "background", {0, 0, 200, 200}, {1, 1, 1, 1}, noise);
  MakeImage(canvas, "dim", {0, 0, 200, 200}, {0.1f, 0, 0.2f, 0.6f});
  SceneObject* mask = Place(canvas, "mask", {20.5f, 30, 100, 50});
  mask->AddComponent<RectMask>();
  MakeImage(mask, "clipped", {-20, -5, 90, 60}, {1, 1, 1, 1}, part);
  Image* moving = MakeImage(canvas, "moving", {0, 0, 90, 60}, {1, 1, 1, 0.8f}, part);
  Image* turning = MakeImage(canvas, "turning", {100, 100, 50, 40}, {1, 1, 1, 1}, noise);

  auto plain = SdlPlatform::Create({.headless = true, .width = 200, .height = 200, .fastFill = false});
  ASSERT_TRUE(plain);
  fs::path dir = fs::temp_directory_path() / ("render_kept_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int f = 0; f < 15; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    if (f == 12) engine->RunFrames(40);  // still for a while, nothing drawn: the layer is let go
    moving->GetTransform().Layout().anchoredPosition = {10.0f + 7.5f * static_cast<float>(f), 40.0f + static_cast<float>(f)};
    turning->GetTransform().SetLocalRotation(5.0f + 9.0f * static_cast<float>(f));
    if (f == 8) background->color = {0.9f, 1, 1, 1};  // under the kept part: it is drawn again
    engine->Frame();
    ExpectSamePixels(*plain, dir);
  }
  // Kept at frames 1, 9 (after the change) and 13 (after the still time),
  // copied in the frames after.
  EXPECT_EQ(platform->KeptLayerFrames(), 6 + 2 + 1);
  EXPECT_EQ(plain->KeptLayerFrames(), 0);
  fs::remove_all(dir);
}

TEST_F(RenderTest, TheScreenBehindAnOpenPanelIsKeptAndChangesNoPixel) {
  // A screen (a background, two buttons) under a panel's dim, and a tile
  // of the panel. Drawn again unchanged, the screen behind the dim is kept
  // and copied; in a window it is kept in a frame that shows nothing new and
  // held while the panel shows, so a change on the panel long after copies
  // it. Every frame's pixels are those of a platform that draws everything.
  auto noise = Sprite::Create(Noise(200, 200, 4, true));
  auto part = Sprite::Create(Noise(90, 60, 5, false));
  SceneObject* canvas = MakeCanvas();
  MakeImage(canvas, "background", {0, 0, 200, 200}, {1, 1, 1, 1}, noise);
  MakeImage(canvas, "button", {10, 20, 90, 60}, {1, 1, 1, 1}, part);
  MakeImage(canvas, "second button", {110.5f, 130, 90, 60}, {1, 1, 1, 0.9f}, part);
  MakeImage(canvas, "dim", {0, 0, 200, 200}, {0.1f, 0, 0.2f, 0.6f});
  Image* tile = MakeImage(canvas, "tile", {40, 50, 90, 60}, {1, 1, 1, 1}, part);
  fs::path dir = fs::temp_directory_path() / ("render_backdrop_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    auto plain = SdlPlatform::Create({.headless = true, .width = 200, .height = 200, .fastFill = false});
    ASSERT_TRUE(plain);
    // Each frame drawn twice: the first of all is drawn whole, the second
    // keeps the layer, and every later draw copies it.
    for (int f = 0; f < 4; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      engine->Frame();
      platform->DrawFrame();
      ExpectSamePixels(*plain, dir);
    }
    EXPECT_EQ(platform->KeptLayerFrames(), 6);
  }
  auto window = SdlPlatform::Create({.headless = false, .width = 200, .height = 200, .vsync = false,
                                     .fitToDesktop = false});
  ASSERT_TRUE(window);
  platform = window.get();
  engine->SetPlatform(std::move(window));
  auto plain = SdlPlatform::Create({.headless = false, .width = 200, .height = 200, .vsync = false,
                                    .fitToDesktop = false, .fastFill = false});
  ASSERT_TRUE(plain);
  engine->RunFrames(45);  // on view, then still for longer than a layer is kept otherwise
  EXPECT_EQ(platform->KeptLayerFrames(), 0);
  tile->GetTransform().Layout().anchoredPosition = {47, 52};
  engine->Frame();
  EXPECT_EQ(platform->KeptLayerFrames(), 1) << "the frame answering a change on the panel copies the screen behind it";
  ExpectSamePixels(*plain, dir);
  fs::remove_all(dir);
}

TEST_F(RenderTest, AWindowsKeptLayerWaitsUntilItsWaysOfDrawingAreBuilt) {
  // In a window the kept layer is made only once the rasteriser has built
  // every way its pictures are drawn on it, one in each frame that shows
  // nothing new: two pictures with sides of powers of two under a moving one
  // (one opaque, one blended) wait for two still frames. Every frame's
  // pixels are those of a plain window.
  auto window = SdlPlatform::Create({.headless = false, .width = 200, .height = 200, .vsync = false,
                                     .fitToDesktop = false});
  ASSERT_TRUE(window);
  platform = window.get();
  engine->SetPlatform(std::move(window));
  auto square = Sprite::Create(Noise(128, 128, 7, true));
  auto clear = Sprite::Create(Noise(64, 32, 8, false));
  auto part = Sprite::Create(Noise(90, 60, 5, false));
  SceneObject* canvas = MakeCanvas();
  MakeImage(canvas, "background", {0, 0, 200, 200}, {1, 1, 1, 1}, Sprite::Create(Noise(200, 200, 4, true)));
  MakeImage(canvas, "square", {20, 30, 128, 128}, {1, 1, 1, 1}, square);
  MakeImage(canvas, "clear", {60, 120, 64, 32}, {1, 1, 1, 1}, clear);
  Image* moving = MakeImage(canvas, "moving", {0, 0, 90, 60}, {1, 1, 1, 0.8f}, part);

  auto plain = SdlPlatform::Create({.headless = false, .width = 200, .height = 200, .vsync = false,
                                    .fitToDesktop = false, .fastFill = false});
  ASSERT_TRUE(plain);
  fs::path dir = fs::temp_directory_path() / ("render_kept_window_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<int> copied;
  for (int f = 0; f < 7; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    if (f != 2 && f != 3)
      moving->GetTransform().Layout().anchoredPosition = {10.0f + 9.5f * static_cast<float>(f), 40.0f + static_cast<float>(f)};
    engine->Frame();
    ExpectSamePixels(*plain, dir);
    copied.push_back(platform->KeptLayerFrames());
  }
  // Frame 1 finds the ways missing, the still frames 2 and 3 build one each,
  // frame 4 keeps the layer, and its picture and every frame after copy it.
  EXPECT_EQ(copied, (std::vector<int>{0, 0, 0, 0, 1, 3, 5}));
  fs::remove_all(dir);
}

TEST_F(RenderTest, RotatedAndScaledImages) {
  SceneObject* canvas = MakeCanvas();
  // 100 x 100 around the screen centre, turned a quarter anticlockwise:
  // the red bottom-left quadrant ends up bottom-right.
  SceneObject* o = SceneObject::Create("quad", canvas);
  o->GetTransform().SetSizeDelta({100, 100});
  o->GetTransform().SetLocalRotation(90);
  o->AddComponent<Image>()->sprite = Sprite::Create(Quadrants());
  engine->Frame();
  EXPECT_TRUE(Near(At(125, 75), kRed));
  EXPECT_TRUE(Near(At(125, 125), kGreen));
  EXPECT_TRUE(Near(At(75, 75), kBlue));
  EXPECT_TRUE(Near(At(75, 125), kWhite));

  // At 45 degrees the unrotated corner is empty and the diagonal tip is filled.
  o->GetTransform().SetLocalRotation(45);
  o->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  engine->Frame();
  EXPECT_TRUE(Near(At(100 + 24, 100 + 24), kBlack));
  EXPECT_FALSE(Near(At(100 + 33, 100), kBlack));
  EXPECT_TRUE(Near(At(100 + 38, 100), kBlack));
}

TEST_F(RenderTest, RectMaskClipsChildrenOnly) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* mask = Place(canvas, "mask", {50, 50, 60, 60});
  mask->AddComponent<RectMask>();
  MakeImage(mask, "content", {-40, -40, 140, 140}, {0, 1, 0, 1});   // local to the mask: 10..150 on screen
  MakeImage(canvas, "after", {0, 0, 30, 30}, {1, 0, 0, 1});         // a sibling of the mask is not clipped
  engine->Frame();
  EXPECT_TRUE(Near(At(55, 55), kGreen));
  EXPECT_TRUE(Near(At(105, 105), kGreen));
  EXPECT_TRUE(Near(At(45, 80), kBlack));
  EXPECT_TRUE(Near(At(115, 80), kBlack));
  EXPECT_TRUE(Near(At(80, 140), kBlack));
  EXPECT_TRUE(Near(At(5, 5), kRed));
}

TEST_F(RenderTest, OpacityGroupsMultiplyDownTheTree) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* outer = Place(canvas, "outer", {0, 0, 200, 200});
  outer->AddComponent<OpacityGroup>()->alpha = 0.5f;
  MakeImage(outer, "a", {0, 0, 50, 50}, {1, 1, 1, 1});
  SceneObject* inner = Place(outer, "inner", {100, 0, 100, 100});
  inner->AddComponent<OpacityGroup>()->alpha = 0.5f;
  MakeImage(inner, "b", {0, 0, 50, 50}, {1, 1, 1, 1});
  SceneObject* alone = Place(outer, "alone", {0, 100, 100, 100});
  auto* g = alone->AddComponent<OpacityGroup>();
  g->ignoreParentGroups = true;
  MakeImage(alone, "c", {0, 0, 50, 50}, {1, 1, 1, 0.5f});  // its own colour alpha still counts
  engine->Frame();
  EXPECT_TRUE(Near(At(25, 25), {128, 128, 128, 255}));
  EXPECT_TRUE(Near(At(125, 25), {64, 64, 64, 255}));
  EXPECT_TRUE(Near(At(25, 125), {128, 128, 128, 255}));
  EXPECT_FLOAT_EQ(OpacityGroup::EffectiveAlpha(*inner), 0.25f);
  outer->GetComponent<OpacityGroup>()->alpha = 0;
  engine->Frame();
  EXPECT_TRUE(Near(At(25, 25), kBlack));
  EXPECT_TRUE(Near(At(25, 125), {128, 128, 128, 255}));
}

TEST_F(RenderTest, FilledImagesAtThirtyPercent) {
  struct Case {
    FillMethod method;
    int origin;
    Vector2 inside, outside;  // offsets from the image's bottom-left corner (100 x 100)
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, {25, 50}, {35, 50}},
      {FillMethod::Horizontal, 1, {75, 50}, {65, 50}},
      {FillMethod::Vertical, 0, {50, 25}, {50, 35}},
      {FillMethod::Vertical, 1, {50, 75}, {50, 65}},
      // Clockwise from the top: 30 % is 108 degrees, past the right edge's middle.
      {FillMethod::Radial360, 2, {90, 40}, {40, 10}},
      {FillMethod::Radial360, 2, {60, 95}, {40, 95}},
  };
  SceneObject* canvas = MakeCanvas();
  Image* img = MakeImage(canvas, "bar", {50, 50, 100, 100}, {1, 1, 1, 1}, Sprite::Create(Solid(8, 8, kWhite)));
  img->type = ImageType::Filled;
  img->fillAmount = 0.3f;
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    engine->Frame();
    SCOPED_TRACE(int(c.method) * 10 + c.origin);
    EXPECT_TRUE(Near(At(50 + int(c.inside.x), 50 + int(c.inside.y)), kWhite));
    EXPECT_TRUE(Near(At(50 + int(c.outside.x), 50 + int(c.outside.y)), kBlack));
  }
}

TEST_F(RenderTest, PreserveAspectKeepsThePictureInside) {
  SceneObject* canvas = MakeCanvas();
  Image* img = MakeImage(canvas, "wide", {0, 50, 200, 100}, {1, 1, 1, 1}, Sprite::Create(Solid(10, 10, kWhite)));
  img->preserveAspect = true;
  engine->Frame();
  EXPECT_TRUE(Near(At(100, 100), kWhite));
  EXPECT_TRUE(Near(At(20, 100), kBlack));  // a 100 x 100 square in the middle
  EXPECT_TRUE(Near(At(145, 100), kWhite));
}

TEST_F(RenderTest, TextureUploadsOnlyTheDirtyRectangleTheRightWayUp) {
  SceneObject* canvas = MakeCanvas();
  auto tex = Solid(4, 4, kBlack);
  tex->filterMode = FilterMode::Point;
  auto* raw = Place(canvas, "raw", {0, 0, 40, 40})->AddComponent<RawImage>();
  raw->texture = tex;
  engine->Frame();
  EXPECT_TRUE(Near(At(15, 25), kBlack));
  tex->SetPixel32(1, 2, kRed);  // texel (1, 2) covers screen 10..20 x 20..30
  tex->Apply();
  EXPECT_EQ(tex->LastUploadBytes(), 4u);
  engine->Frame();
  EXPECT_TRUE(Near(At(15, 25), kRed));
  EXPECT_TRUE(Near(At(15, 15), kBlack));
  EXPECT_TRUE(Near(At(25, 25), kBlack));
  // The UV rectangle picks the top-right quarter.
  raw->uvRect = {0.5f, 0.5f, 0.5f, 0.5f};
  tex->SetPixel32(3, 3, kGreen);
  tex->Apply();
  engine->Frame();
  EXPECT_TRUE(Near(At(35, 35), kGreen));
}

TEST_F(RenderTest, ScreenPointToLocalPointUnderACanvasScaler) {
  SceneObject* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  engine->Frame();
  // sqrt(200/1080 * 200/1920) = 200/1440: the canvas is 1440 x 1440 units.
  const float scale = 200.0f / 1440.0f;
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), scale, 1e-5f);
  EXPECT_NEAR(canvas->GetTransform().RectSize().x, 1440, 1e-2f);

  // Pivot at the bottom-left corner, 144 x 288 units from the canvas corner:
  // its pivot sits at screen (20, 40).
  SceneObject* corner = Place(canvas, "corner", {144, 288, 720, 720});
  // Pivot at the centre of the canvas, turned a quarter.
  SceneObject* centre = SceneObject::Create("centre", canvas);
  centre->GetTransform().SetSizeDelta({100, 100});
  centre->GetTransform().SetLocalRotation(90);

  struct Case {
    SceneObject* rect;
    Vector2 screen, local;
  };
  const Case cases[] = {
      {corner, {20, 40}, {0, 0}},
      {corner, {50, 70}, {216, 216}},
      {corner, {10, 40}, {-72, 0}},
      {centre, {100, 100}, {0, 0}},
      {centre, {110, 100}, {0, -72}},
      {centre, {100, 90}, {-72, 0}},
  };
  for (const Case& c : cases) {
    Vector2 local;
    ASSERT_TRUE(Camera::ScreenPointToLocalPointInRectangle(c.rect->GetTransform(), c.screen, nullptr, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-2f) << c.rect->name << " " << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(local.y, c.local.y, 1e-2f) << c.rect->name << " " << c.screen.x << "," << c.screen.y;
    // The main camera maps screen pixels to the same world points.
    ASSERT_TRUE(
        Camera::ScreenPointToLocalPointInRectangle(c.rect->GetTransform(), c.screen, Camera::Main(), local));
    EXPECT_NEAR(local.x, c.local.x, 1e-2f);
  }
  Vector2 w = Camera::Main()->WorldToScreenPoint({12, 34, 0});
  EXPECT_EQ(w, Vector2(12, 34));

  // Matching the width only: 200 / 1080.
  scaler->matchWidthOrHeight = 0;
  engine->Frame();
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 200.0f / 1080.0f, 1e-5f);

  // Expand fits the whole reference on a phone, a tablet and a landscape
  // screen alike; Shrink fills the screen with it.
  struct Fit {
    CanvasScaler::ScreenMatchMode mode;
    Vector2 screen;
    float scale;
  };
  using M = CanvasScaler::ScreenMatchMode;
  const Fit fits[] = {
      {M::Expand, {1080, 1920}, 1},
      {M::Expand, {1080, 2340}, 1},
      {M::Expand, {1536, 2048}, 2048.0f / 1920},
      {M::Expand, {1920, 1080}, 1080.0f / 1920},
      {M::Shrink, {1536, 2048}, 1536.0f / 1080},
      {M::Shrink, {1080, 2340}, 2340.0f / 1920},
  };
  for (const Fit& f : fits) {
    scaler->screenMatchMode = f.mode;
    EXPECT_NEAR(scaler->ScaleFactorFor(f.screen), f.scale, 1e-5f) << f.screen.x << "x" << f.screen.y;
  }
  scaler->screenMatchMode = M::MatchWidthOrHeight;

  centre->GetTransform().SetLocalScale({0, 1, 1});
  Vector2 local;
  EXPECT_FALSE(Camera::ScreenPointToLocalPointInRectangle(centre->GetTransform(), {100, 100}, nullptr, local));
}

TEST_F(RenderTest, RaycastsFindTopmostFirst) {
  SceneObject* back = MakeCanvas(0);
  SceneObject* front = MakeCanvas(2);
  MakeImage(back, "backA", {0, 0, 200, 200}, {1, 1, 1, 1});
  MakeImage(back, "backB", {50, 50, 100, 100}, {1, 1, 1, 1});
  MakeImage(front, "front", {80, 80, 40, 40}, {1, 1, 1, 1});
  MakeImage(front, "ghost", {80, 80, 40, 40}, {1, 1, 1, 1})->raycastTarget = false;
  SceneObject* passive = Place(front, "passive", {0, 0, 200, 200});
  passive->AddComponent<OpacityGroup>()->blocksRaycasts = false;
  MakeImage(passive, "passiveChild", {0, 0, 200, 200}, {1, 1, 1, 0});
  MakeImage(front, "hidden", {0, 0, 200, 200}, {1, 1, 1, 1})->Object().SetActive(false);
  SceneObject* mask = Place(front, "mask", {150, 150, 20, 20});
  mask->AddComponent<RectMask>();
  MakeImage(mask, "masked", {-150, -150, 200, 200}, {1, 1, 1, 1});
  engine->Frame();

  auto names = [](Vector2 p) {
    std::string s;
    for (auto& h : Raycaster::RaycastAll(p)) s += (s.empty() ? "" : " ") + h.object->name;
    return s;
  };
  EXPECT_EQ(names({100, 100}), "front backB backA");
  EXPECT_EQ(names({60, 60}), "backB backA");
  EXPECT_EQ(names({10, 10}), "backA");                   // the mask clips "masked" away here
  EXPECT_EQ(names({160, 160}), "masked backA");
  // Equal sortingOrder: the canvas later in the scene is above.
  front->GetComponent<Canvas>()->sortingOrder = 0;
  EXPECT_EQ(names({100, 100}), "front backB backA");
  SceneObject::Destroy(front);
  engine->Frame();
  EXPECT_EQ(names({100, 100}), "backB backA");
}

TEST_F(RenderTest, ChineseAndEnglishText) {
  auto font = Font::Default();
  ASSERT_TRUE(font) << "no CJK font found through fontconfig";
  EXPECT_TRUE(font->HasGlyph(U'签'));
  EXPECT_TRUE(font->HasGlyph(U'到'));
  EXPECT_TRUE(font->HasGlyph(U'S'));

  TextSettings s;
  s.pixelSize = 40;
  Vector2 zh = font->Measure("签到", s);
  Vector2 en = font->Measure("Sign in", s);
  EXPECT_GT(zh.x, 60);  // two square glyphs of about one em each
  EXPECT_LT(zh.x, 100);
  EXPECT_GT(en.x, 80);
  EXPECT_LT(en.x, 180);
  EXPECT_GT(zh.y, 35);

  // Different characters differ, and neither is the box of a missing glyph.
  auto a = font->Render("签", s), b = font->Render("到", s), none = font->Render("\U0010FFFD", s);
  ASSERT_TRUE(a.texture && b.texture);
  EXPECT_NE(a.texture->RawData(), b.texture->RawData());
  if (none.texture) {
    EXPECT_NE(a.texture->RawData(), none.texture->RawData());
  }

  // Wrapping: English between words, Chinese between characters.
  s.wrapWidth = 100;
  for (const char* text : {"Sign in every day", "每日签到领金币"}) {
    TextBlock wrapped = font->Render(text, s);
    EXPECT_GE(wrapped.lineCount, 3) << text;
    EXPECT_LE(wrapped.size.x, 100) << text;
  }
  EXPECT_EQ(font->Render("a\nb", TextSettings{}).lineCount, 2);

  // On screen: white text on black lights pixels inside its rectangle only.
  SceneObject* canvas = MakeCanvas();
  auto* zhText = Place(canvas, "zh", {10, 120, 180, 60})->AddComponent<Text>();
  zhText->SetText("签到");
  zhText->fontSize = 40;
  zhText->color = {1, 1, 1, 1};
  zhText->alignment = TextAnchor::MiddleCenter;
  auto* enText = Place(canvas, "en", {10, 20, 180, 60})->AddComponent<Text>();
  enText->SetText("Sign in");
  enText->fontSize = 40;
  enText->color = {1, 1, 1, 1};
  enText->alignment = TextAnchor::MiddleLeft;
  engine->Frame();
  auto litColumns = [&](int y0, int y1) {
    int first = -1, last = -1;
    for (int x = 0; x < 200; ++x)
      for (int y = y0; y < y1; ++y)
        if (At(x, y).r > 128) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return std::pair{first, last};
  };
  auto [zf, zl] = litColumns(120, 180);
  EXPECT_GT(zl - zf, 60);
  EXPECT_NEAR((zf + zl) / 2.0, 100, 6);  // centred
  auto [ef, el] = litColumns(20, 80);
  EXPECT_GT(el - ef, 80);
  EXPECT_LT(ef, 16);  // left aligned

  // Unchanged text is not laid out again; a change is.
  int layouts = zhText->LayoutCount();
  engine->Frame();
  platform->DrawFrame();
  zhText->SetText("签到");
  platform->DrawFrame();
  EXPECT_EQ(zhText->LayoutCount(), layouts);
  zhText->SetText("领取");
  platform->DrawFrame();
  EXPECT_EQ(zhText->LayoutCount(), layouts + 1);
}

// Best fit shrinks a text that outgrows its box (a counter at seven or ten
// digits, a long label) and leaves one that fits at its own size; on screen
// the shrunk text stays inside its box.
TEST_F(RenderTest, OneFontSetToManySizesDrawsAsOneOpenedAtEach) {
  std::string file;
  int index = 0;
  ASSERT_TRUE(FindSystemCjkFont(file, index));
  auto shared = Font::FromFile(file, index);
  ASSERT_TRUE(shared);
  for (int px : {40, 13, 27, 40, 13}) {
    SCOPED_TRACE(px);
    auto fresh = Font::FromFile(file, index);
    ASSERT_TRUE(fresh);
    TextSettings s;
    s.pixelSize = px;
    s.wrapWidth = 6.0f * static_cast<float>(px);
    const char* text = "Sign in 签到 every day";
    EXPECT_EQ(shared->LineHeight(px), fresh->LineHeight(px));
    EXPECT_EQ(shared->Measure(text, s).x, fresh->Measure(text, s).x);
    TextBlock a = shared->Render(text, s), b = fresh->Render(text, s);
    ASSERT_TRUE(a.texture && b.texture);
    EXPECT_EQ(a.lineCount, b.lineCount);
    EXPECT_EQ(a.texture->RawData(), b.texture->RawData());
  }
}

TEST_F(RenderTest, BestFitShrinksTextToItsBox) {
  SceneObject* canvas = MakeCanvas();
  auto* t = Place(canvas, "coins", {20, 80, 140, 50})->AddComponent<Text>();
  t->fontSize = 40;
  t->minFontSize = 8;
  t->color = {1, 1, 1, 1};
  t->alignment = TextAnchor::MiddleCenter;
  t->SetText("1234567");
  EXPECT_EQ(t->FittedFontSize(), 40);  // best fit is off
  auto font = Font::Default();
  ASSERT_TRUE(font);
  TextSettings at40;
  at40.pixelSize = 40;
  ASSERT_GT(font->Measure("1234567", at40).x, 140) << "the case needs a text that overflows";
  t->bestFit = true;
  struct Row {
    const char* text;
    bool shrinks;
  };
  int previous = 41;
  for (Row r : {Row{"0", false}, Row{"1234567", true}, Row{"2147483647", true}, Row{"每日签到领金币啦", true}}) {
    SCOPED_TRACE(r.text);
    t->SetText(r.text);
    int size = t->FittedFontSize();
    EXPECT_EQ(size < 40, r.shrinks);
    TextSettings s;
    s.pixelSize = size;
    s.wrapWidth = 140;
    Vector2 need = font->Measure(r.text, s);
    EXPECT_LE(need.x, 140.5f);
    EXPECT_LE(need.y, 50.5f);
    s.pixelSize = size + 1;  // the largest that fits
    Vector2 bigger = font->Measure(r.text, s);
    if (r.shrinks) {
      EXPECT_TRUE(bigger.x > 140.5f || bigger.y > 50.5f);
    }
    if (std::string(r.text) == "2147483647") {
      EXPECT_LT(size, previous);
    }
    previous = size;
  }
  // Drawn: lit pixels only inside the box (x 20..160).
  t->SetText("2147483647");
  engine->Frame();
  int first = -1, last = -1;
  for (int x = 0; x < 200; ++x)
    for (int y = 80; y < 130; ++y)
      if (At(x, y).r > 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  EXPECT_GE(first, 20);
  EXPECT_LE(last, 160);
  EXPECT_GT(last - first, 90);
  // Nothing below the floor: a box too small keeps minFontSize.
  t->minFontSize = 30;
  EXPECT_EQ(t->FittedFontSize(), 30);
}

TEST_F(RenderTest, ScreenshotIsThePngOfTheFrame) {
  SceneObject* canvas = MakeCanvas();
  MakeImage(canvas, "bl", {0, 0, 20, 20}, {1, 0, 0, 1});
  MakeImage(canvas, "tr", {180, 180, 20, 20}, {0, 0, 1, 1});
  engine->Frame();
  fs::path dir = fs::temp_directory_path() / ("render_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "shot.png";
  ASSERT_TRUE(platform->SaveScreenshot(file));
  auto shot = LoadImageFile(file);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 200);
  EXPECT_TRUE(Near(shot->GetPixel32(5, 5), kRed));
  EXPECT_TRUE(Near(shot->GetPixel32(195, 195), kBlue));
  // Encoded as its rows are read, in bands (the last one short): the same
  // file as the frame copied whole and encoded on a worker.
  // One capture into several files: each size encoded once.
  platform->SaveScreenshotAsync({{dir / "whole.png", 0}, {dir / "small.png", 50}, {dir / "again.png", 0}});
  ASSERT_TRUE(platform->FinishScreenshots(10.0));
  auto bytes = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(file), bytes(dir / "whole.png"));
  EXPECT_EQ(bytes(file), bytes(dir / "again.png"));
  auto small = LoadImageFile(dir / "small.png");
  ASSERT_TRUE(small);
  EXPECT_EQ(small->Width(), 50);
  EXPECT_TRUE(Near(small->GetPixel32(1, 1), kRed));
  // The worker's copy of the frame holds three bytes a pixel: the small
  // file is still the whole frame's RGBA shrunk.
  int sw = 0, sh = 0;
  EXPECT_EQ(ShrinkRgba(shot->RawData().data(), 200, 200, 50, sw, sh), small->RawData());
  {
    LogCapture log;
    EXPECT_FALSE(WritePngFile(dir / "failed.png", 100, 100, [](int y, int, unsigned char*) { return y < 64; }));
    EXPECT_FALSE(fs::exists(dir / "failed.png"));
    EXPECT_TRUE(log.Contains("failed.png"));
  }

  // An overlay left out of pictures (a host's notice over the red corner):
  // on the screen and in the script's screenshot, not in the game's picture.
  SceneObject* overlay = MakeCanvas(100);
  overlay->GetComponent<Canvas>()->inPictures = false;
  MakeImage(overlay, "toast", {0, 0, 40, 40}, {0, 1, 0, 1});
  engine->Frame();
  EXPECT_TRUE(Near(At(5, 5), kGreen));
  ASSERT_TRUE(platform->SaveScreenshot(dir / "screen.png"));
  bool done = false, ok = false;
  platform->SaveScreenshotAsync(dir / "async.png", [&](bool r) { done = true; ok = r; });
  EXPECT_TRUE(Near(At(5, 5), kGreen)) << "the screen still shows the overlay";
  EXPECT_TRUE(platform->FinishScreenshots(10.0));
  EXPECT_TRUE(done && ok);
  auto screen = LoadImageFile(dir / "screen.png");
  auto picture = LoadImageFile(dir / "async.png");
  ASSERT_TRUE(screen && picture);
  EXPECT_TRUE(Near(screen->GetPixel32(5, 5), kGreen));
  EXPECT_TRUE(Near(picture->GetPixel32(5, 5), kRed));
  EXPECT_TRUE(Near(picture->GetPixel32(195, 195), kBlue));
  EXPECT_TRUE(platform->FinishScreenshots(0.0)) << "nothing left to wait for";
  {
    LogCapture log;
    EXPECT_FALSE(platform->SaveScreenshot(dir / "missing" / "x.png"));
    EXPECT_TRUE(log.Contains("missing"));
  }
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().extension(), ".png");  // no temp files left
  fs::remove_all(dir);
}

TEST_F(RenderTest, HeadlessScreenResizeRefitsCanvases) {
  SceneObject* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {100, 100};
  // Stretched over the whole canvas.
  auto* img = SceneObject::Create("full", canvas)->AddComponent<Image>();
  LayoutRect& l = img->GetTransform().Layout();
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 1};
  l.sizeDelta = {0, 0};
  img->sprite = Sprite::Create(Solid(2, 2, kGreen));
  engine->Frame();
  EXPECT_TRUE(Near(At(199, 199), kGreen));
  platform->SetScreenSize(120, 300);
  EXPECT_EQ(Device::ScreenSize(), Vector2(120, 300));
  engine->Frame();
  EXPECT_TRUE(Near(At(119, 299), kGreen));  // the texture came back on the new target
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 1.2f, 1e-5f);
}

// Pictures decoded from files let their bytes go once the renderer holds
// them, and decode them again when they are wanted: on a new target, for a
// read, for an edit.
class PictureBytesTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    root = fs::temp_directory_path() / ("picture_bytes_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Art");
    ArtCache::SetFolder(root / "cache");
    // The quadrants of Quadrants(), top row first as files are.
    unsigned char px[] = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(WritePngFile(root / "Art" / "quad.png", px, 2, 2));
    std::ofstream(root / "Art" / "half.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
        << R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)";
    previous = Resources::Root();
    Resources::SetRoot(root);
  }
  void TearDown() override {
    Resources::SetRoot(previous);
    ArtCache::SetFolder({});
    fs::remove_all(root);
    RenderTest::TearDown();
  }
  // The picture stretched over the whole screen, texels kept sharp.
  void Show(const std::shared_ptr<Sprite>& sprite) {
    sprite->texture->filterMode = FilterMode::Point;
    auto* img = SceneObject::Create("picture", MakeCanvas())->AddComponent<Image>();
    LayoutRect& l = img->GetTransform().Layout();
    l.anchorMin = {0, 0};
    l.anchorMax = {1, 1};
    l.sizeDelta = {0, 0};
    img->sprite = sprite;
    engine->Frame();
    platform->DrawFrame();
  }
  void ExpectQuadrants(int w, int h, Color32 bottomLeft = kRed) {
    EXPECT_TRUE(Near(At(w / 4, h / 4), bottomLeft));
    EXPECT_TRUE(Near(At(3 * w / 4, h / 4), kGreen));
    EXPECT_TRUE(Near(At(w / 4, 3 * h / 4), kBlue));
    EXPECT_TRUE(Near(At(3 * w / 4, 3 * h / 4), kWhite));
  }
  fs::path root, previous;
};

TEST_F(PictureBytesTest, ADrawnPictureLetsItsBytesGoAndIsTheSameOnANewTarget) {
  auto quad = Resources::LoadSprite("Art/quad");
  ASSERT_TRUE(quad);
  Texture2D& tex = *quad->texture;
  EXPECT_TRUE(tex.HasBytes()) << "not drawn yet";
  Show(quad);
  ExpectQuadrants(200, 200);
  EXPECT_FALSE(tex.HasBytes());
  EXPECT_TRUE(tex.AllOpaque()) << "known without the bytes";
  EXPECT_EQ(tex.TileCover(0, 0), Texture2D::Cover::Opaque);
  EXPECT_FALSE(tex.HasBytes());
  // A new offscreen target (as after a lost renderer): decoded again for the
  // upload, the same picture, let go again.
  platform->SetScreenSize(120, 80);
  engine->Frame();
  ExpectQuadrants(120, 80);
  EXPECT_FALSE(tex.HasBytes());

  // An edit decodes them again and keeps them, with the edit, from then on.
  tex.SetPixel32(0, 0, kBlack);
  tex.Apply();
  EXPECT_TRUE(tex.HasBytes());
  engine->Frame();
  ExpectQuadrants(120, 80, kBlack);
  platform->SetScreenSize(200, 200);
  engine->Frame();
  ExpectQuadrants(200, 200, kBlack);
  EXPECT_TRUE(tex.HasBytes());
}

TEST_F(PictureBytesTest, AMostlyClearPictureHoldsOnlyItsPartAndDrawsTheSamePixels) {
  // 400 x 300, clear but for a noisy patch with soft edges.
  auto patch = Noise(90, 70, 11, false);
  std::vector<unsigned char> rgba(400 * 300 * 4, 0);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 90; ++x) {
      const Color32 c = patch->GetPixel32(x, y);
      unsigned char* p = &rgba[4 * ((100 + y) * 400 + 250 + x)];  // rows top first
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = x == 0 || y == 69 ? 40 : c.a;
    }
  ASSERT_TRUE(WritePngFile(root / "Art" / "patch.png", rgba.data(), 400, 300));
  auto file = Resources::LoadSprite("Art/patch");
  ASSERT_TRUE(file);
  // The same texels in a picture that is no file: held whole.
  auto copy = std::make_shared<Texture2D>(400, 300);
  copy->LoadRawTextureData(file->texture->PeekRawData().data(), 400 * 300 * 4);
  copy->Apply();
  auto whole = Sprite::Create(copy);

  fs::path dir = fs::temp_directory_path() / ("render_part_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  platform->SetScreenSize(400, 400);
  SceneObject* canvas = MakeCanvas();
  MakeImage(canvas, "under", {0, 0, 400, 400}, {0.3f, 0.6f, 0.9f, 1});
  Image* shown = MakeImage(canvas, "picture", {0, 0, 400, 300}, {1, 1, 1, 1});
  struct Case {
    const char* what;
    Rect at;
    float turn;
    bool part;  // held as its part only
  };
  for (const Case& c : {Case{"texel for pixel", {0, 50, 400, 300}, 0, true},
                        Case{"texel for pixel, tinted", {-120, 90, 400, 300}, 0, true},
                        Case{"scaled", {10, 10, 300, 225}, 0, false},
                        Case{"turned", {0, 50, 400, 300}, 15, false}}) {
    SCOPED_TRACE(c.what);
    for (Texture2D* t : {file->texture.get(), copy.get()}) t->ReleaseGpu();
    LayoutRect& l = shown->GetTransform().Layout();
    l.anchoredPosition = {c.at.x, c.at.y};
    l.sizeDelta = {c.at.width, c.at.height};
    shown->GetTransform().SetLocalRotation(c.turn);
    shown->color = c.at.x < 0 ? Color{1, 0.5f, 0.8f, 0.7f} : Color{1, 1, 1, 1};
    for (const auto& [sprite, name] : {std::pair{file, "file.png"}, std::pair{whole, "whole.png"}}) {
      shown->sprite = sprite;
      engine->Frame();
      ASSERT_TRUE(platform->SaveScreenshot(dir / name));
      if (sprite == file)
        EXPECT_EQ(platform->TextureBytes() < 400 * 300 * 4, c.part) << platform->TextureBytes();
    }
    auto a = LoadImageFile(dir / "file.png"), b = LoadImageFile(dir / "whole.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->RawData(), b->RawData());
  }

  // An edit outside the part shows: the picture is then held whole.
  for (Texture2D* t : {file->texture.get(), copy.get()}) t->ReleaseGpu();
  shown->sprite = file;
  shown->GetTransform().SetLocalRotation(0);
  shown->GetTransform().Layout().anchoredPosition = {0, 50};
  shown->GetTransform().Layout().sizeDelta = {400, 300};
  shown->color = {1, 1, 1, 1};
  engine->Frame();
  platform->DrawFrame();
  ASSERT_LT(platform->TextureBytes(), 400u * 300 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) file->texture->SetPixel32(10 + x, 10 + y, kRed);
  file->texture->Apply();
  engine->Frame();
  EXPECT_TRUE(Near(At(11, 61), kRed));
  fs::remove_all(dir);
}

TEST_F(PictureBytesTest, APictureSentAheadKeepsItsBytesUntilItsFirstDrawAndShowsTheSame) {
  // Runs that draw only when asked send nothing ahead.
  EXPECT_FALSE(Texture2D::UploadsAhead());
  auto window = SdlPlatform::Create({.headless = false, .width = 200, .height = 200, .vsync = false,
                                     .fitToDesktop = false});
  ASSERT_TRUE(window);
  platform = window.get();
  engine->SetPlatform(std::move(window));
  ASSERT_TRUE(Texture2D::UploadsAhead());
  const int w = static_cast<int>(platform->ScreenSize().x), h = static_cast<int>(platform->ScreenSize().y);
  // Sent ahead, the bytes stay for a build that reads them; the first draw
  // lets them go unless they were read meanwhile.
  for (bool read : {false, true}) {
    SCOPED_TRACE(read ? "read before its draw" : "only drawn");
    Resources::ReleaseUnused();
    auto quad = Resources::LoadSprite("Art/quad");
    ASSERT_TRUE(quad);
    Texture2D& tex = *quad->texture;
    ASSERT_TRUE(tex.UploadAhead());
    EXPECT_TRUE(tex.Gpu());
    EXPECT_TRUE(tex.HasBytes());
    if (read) EXPECT_EQ(tex.GetPixel32(1, 1), kWhite);
    Show(quad);
    ExpectQuadrants(w, h);
    EXPECT_EQ(tex.HasBytes(), read);
    for (const auto& root : Scenes::Active().Roots()) SceneObject::Destroy(root.get());
    quad.reset();
    engine->Frame();
    engine->Frame();  // draws nothing new: the next frame has room for uploads
    EXPECT_TRUE(Texture2D::UploadsAhead());
  }
  // One whose bytes went would be decoded on the main thread: it waits for
  // its first draw.
  Resources::ReleaseUnused();
  auto quad = Resources::LoadSprite("Art/quad");
  ASSERT_TRUE(quad && quad->texture->DropReloadableBytes());
  EXPECT_FALSE(quad->texture->UploadAhead());
  EXPECT_FALSE(quad->texture->Gpu());
  Show(quad);
  ExpectQuadrants(w, h);
  engine->SetPlatform(nullptr);
  EXPECT_FALSE(Texture2D::UploadsAhead()) << "the window took its renderer with it";
}

TEST_F(PictureBytesTest, AReadOfALetGoPictureGivesItsPixels) {
  // An SVG comes back through the art cache, at the size it was drawn.
  auto half = Resources::LoadSprite("Art/half", 40, 0);
  ASSERT_TRUE(half);
  const std::vector<uint8_t> drawn = LoadImageFile(root / "Art" / "half.svg", 40, 0)->RawData();
  Show(half);
  ASSERT_FALSE(half->texture->HasBytes());
  EXPECT_EQ(half->texture->GetPixel32(5, 5), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(half->texture->GetPixel32(35, 5).a, 0);
  EXPECT_EQ(half->texture->RawData(), drawn);
  // A layer that has been read keeps its bytes through later uploads.
  platform->SetScreenSize(100, 100);
  engine->Frame();
  EXPECT_TRUE(Near(At(10, 50), kRed));
  EXPECT_TRUE(half->texture->HasBytes());

  // A picture read before it is first drawn keeps them too.
  auto quad = Resources::LoadSprite("Art/quad");
  ASSERT_TRUE(quad);
  EXPECT_EQ(quad->texture->GetPixel32(1, 1), kWhite);
  Show(quad);
  ExpectQuadrants(100, 100);
  EXPECT_TRUE(quad->texture->HasBytes());
}

TEST_F(PictureBytesTest, PicturesNotDrawnForAWhileLeaveTheRendererAndComeBackTheSame) {
  // One decoded from a file, one painted in memory (nothing could decode it
  // again), and the same file under two more keys: loaded, never drawn, one
  // of them read.
  auto quad = Resources::LoadSprite("Art/quad");
  auto painted = Sprite::Create(Quadrants());
  auto never = Resources::LoadSprite("Art/quad", 2, 2);
  auto read = Resources::LoadSprite("Art/quad", 3, 3);
  ASSERT_TRUE(quad && never && read);
  ASSERT_TRUE(never->texture->HasBytes());
  EXPECT_EQ(read->texture->GetPixel32(1, 1), kWhite);
  auto* img = SceneObject::Create("picture", MakeCanvas())->AddComponent<Image>();
  LayoutRect& l = img->GetTransform().Layout();
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 1};
  l.sizeDelta = {0, 0};
  for (auto* s : {&quad, &never}) (*s)->texture->filterMode = FilterMode::Point;
  auto showFor = [&](const std::shared_ptr<Sprite>& sprite, double seconds) {
    img->sprite = sprite;
    for (double t = 0; t < seconds; t += 0.25) {
      engine->RunFor(0.25);
      platform->DrawFrame();
    }
  };
  showFor(quad, 0.5);
  ExpectQuadrants(200, 200);
  showFor(painted, 0.5);
  ExpectQuadrants(200, 200);
  ASSERT_TRUE(quad->texture->Gpu() && painted->texture->Gpu());
  painted->texture->SetPixel32(0, 0, kBlack);  // an edit not uploaded yet

  // Something else on screen for a while: the renderer lets both go, the
  // painted one keeps its bytes with the edit, the one never drawn lets
  // its bytes go, the one read keeps them.
  img->color = {0, 0, 0, 1};
  showFor(nullptr, 3);
  EXPECT_FALSE(quad->texture->Gpu());
  EXPECT_FALSE(painted->texture->Gpu());
  EXPECT_TRUE(painted->texture->HasBytes());
  EXPECT_FALSE(quad->texture->HasBytes());
  EXPECT_FALSE(never->texture->HasBytes());
  EXPECT_TRUE(read->texture->HasBytes());

  // Drawn again: uploaded again, the same pixels (and the edit).
  img->color = {1, 1, 1, 1};
  showFor(quad, 0.25);
  ExpectQuadrants(200, 200);
  showFor(painted, 0.25);
  ExpectQuadrants(200, 200, kBlack);
  showFor(never, 0.25);
  ExpectQuadrants(200, 200);
}

TEST_F(PictureBytesTest, TheFrameAfterATextureWentIsWholeToItsCorners) {
  // When textures went the renderer draws one pixel in the top-left corner
  // before the frame, so it lets go of them; the frame must cover it, kept
  // layer or not.
  for (bool fastFill : {true, false}) {
    SCOPED_TRACE(fastFill ? "fast fill" : "plain fill");
    engine.reset();
    engine = std::make_unique<Engine>();
    auto p = SdlPlatform::Create({.headless = true, .width = 200, .height = 200, .fastFill = fastFill});
    ASSERT_TRUE(p);
    platform = p.get();
    engine->SetPlatform(std::move(p));
    auto quad = Sprite::Create(Quadrants());
    SceneObject* above = MakeCanvas(1);
    Image* gone = MakeImage(above, "gone", {0, 0, 50, 50}, {1, 1, 1, 1}, Sprite::Create(Solid(4, 4, kGreen)));
    Show(quad);
    SceneObject::Destroy(gone);
    engine->Frame();
    platform->DrawFrame();
    ExpectQuadrants(200, 200);
    EXPECT_TRUE(Near(At(0, 199), kBlue));
    EXPECT_TRUE(Near(At(199, 199), kWhite));
  }
}

TEST_F(PictureBytesTest, AnSvgTheArtCacheHoldsIsDecodedOnlyWhenWanted) {
  auto first = Resources::LoadSprite("Art/half", 40, 0);
  ASSERT_TRUE(first);
  const std::vector<uint8_t> drawn = LoadImageFile(root / "Art" / "half.svg", 40, 0)->RawData();
  // Just put into the cache: its bytes went at once.
  EXPECT_FALSE(first->texture->HasBytes());
  first.reset();
  Resources::ClearCache();
  // From the cache: the size from the entry, the pixels when drawn or read.
  auto again = Resources::LoadSprite("Art/half", 40, 0);
  ASSERT_TRUE(again);
  const auto drawnAt = LoadImageFile(root / "Art" / "half.svg", 40, 0);
  EXPECT_EQ(again->texture->Width(), drawnAt->Width());
  EXPECT_EQ(again->texture->Height(), drawnAt->Height());
  EXPECT_FALSE(again->texture->HasBytes());
  Show(again);
  EXPECT_TRUE(Near(At(50, 100), kRed));
  EXPECT_EQ(At(150, 100), (Color32{0, 0, 0, 255}));  // the clear half shows the background
  EXPECT_FALSE(again->texture->HasBytes());
  EXPECT_EQ(again->texture->RawData(), drawn);
  EXPECT_FALSE(again->texture->AllOpaque());
}

TEST_F(PictureBytesTest, APictureWhoseFileWentShowsClearNotGarbage) {
  auto quad = Resources::LoadSprite("Art/quad");
  ASSERT_TRUE(quad);
  Show(quad);
  ExpectQuadrants(200, 200);
  fs::remove(root / "Art" / "quad.png");
  LogCapture log;
  platform->SetScreenSize(100, 100);
  engine->Frame();
  EXPECT_TRUE(Near(At(25, 25), kBlack));  // the clear background
  EXPECT_TRUE(log.Contains("Art/quad"));
  EXPECT_EQ(quad->texture->GetPixel32(0, 0).a, 0);
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("resources_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "Art");
    std::ofstream(root / "Art" / "dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
        << R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)";
    unsigned char px[2 * 1 * 4] = {0, 0, 255, 255, 0, 255, 0, 255};
    ASSERT_TRUE(WritePngFile(root / "Art" / "pair.png", px, 2, 1));
    std::ofstream(root / "secret.txt") << "outside";
    fs::create_directories(root / "assets");
    fs::create_symlink(root / "secret.txt", root / "assets" / "link.txt");
    previous = Resources::Root();
    Resources::SetRoot(root / "assets");
  }
  void TearDown() override {
    Resources::SetRoot(previous);
    fs::remove_all(root);
  }
  fs::path root, previous;
};

TEST_F(ResourcesTest, LoadsPicturesByPathWithoutExtension) {
  Resources::SetRoot(root);
  auto png = Resources::LoadSprite("Art/pair");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->Size(), Vector2(2, 1));
  EXPECT_EQ(png->texture->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Resources::LoadSprite("Art/pair"), png);  // cached
  EXPECT_EQ(Resources::LoadTexture("Art/pair"), png->texture);

  auto natural = Resources::LoadSprite("Art/dot");
  ASSERT_TRUE(natural);
  EXPECT_EQ(natural->Size(), Vector2(20, 10));
  auto big = Resources::LoadSprite("Art/dot", 80, 0);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->Size(), Vector2(80, 40));
  EXPECT_EQ(big->texture->GetPixel32(10, 20).r, 255);  // left half red
  EXPECT_EQ(big->texture->GetPixel32(70, 20).a, 0);    // right half clear

  LogCapture log;
  EXPECT_FALSE(Resources::LoadSprite("Art/none"));
  EXPECT_TRUE(log.Contains("Art/none"));

  // What nobody holds is let go; what someone holds stays shared.
  std::weak_ptr<Sprite> dropped = natural;
  std::weak_ptr<Texture2D> droppedTexture = natural->texture;
  natural.reset();
  Resources::ReleaseUnused();
  EXPECT_TRUE(dropped.expired());
  EXPECT_TRUE(droppedTexture.expired());
  EXPECT_EQ(Resources::LoadSprite("Art/pair"), png);
  EXPECT_EQ(Resources::LoadSprite("Art/dot", 80, 0), big);
}

TEST_F(ResourcesTest, FindStaysInsideTheAssetsFolder) {
  EXPECT_TRUE(Resources::Find("link", {".txt"}).empty());  // a link pointing outside
  for (const char* bad : {"../secret", "/etc/passwd", "Art/../../secret", "", "a\\b"})
    EXPECT_TRUE(Resources::Find(bad, {".txt", ""}).empty()) << bad;
  Resources::SetRoot(root);
  EXPECT_EQ(Resources::Find("secret", {".json", ".txt"}), root / "secret.txt");
  EXPECT_EQ(Resources::Find("Art/pair.png", {".png"}), root / "Art" / "pair.png");
  EXPECT_EQ(Resources::LoadText("secret").value_or(""), "outside");
}

// Tests that need a screen but no pixels: the size is the null screen's, and
// a picture is refused after the frame, as a real one would answer.
TEST(NullPlatformTest, SizeWithoutPixels) {
  Engine engine;
  EXPECT_EQ(Device::ScreenSize(), Vector2(1080, 1920));  // no platform: the default screen
  auto owned = std::make_unique<NullPlatform>(Vector2(360, 640));
  NullPlatform* null = owned.get();
  engine.SetPlatform(std::move(owned));
  EXPECT_EQ(Device::ScreenSize(), Vector2(360, 640));
  EXPECT_EQ(engine.GetPlatform()->ReadPixel(10, 10), Color32{});
  EXPECT_FALSE(engine.GetPlatform()->SaveScreenshot("never.png"));
  std::vector<bool> answers;
  engine.GetPlatform()->SaveScreenshotAsync("never.png", [&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(answers.empty());
  engine.Frame();
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(fs::exists("never.png"));
  null->RequestQuit();
  EXPECT_TRUE(engine.GetPlatform()->QuitRequested());
}

TEST(DeviceTest, LanguageUrlsAndEvents) {
  Engine engine;
  Device::SetLanguageOverride("ZH");
  EXPECT_EQ(Device::SystemLanguage(), "zh");
  Device::SetLanguageOverride("");
  EXPECT_FALSE(Device::SystemLanguage().empty());

  std::vector<std::string> opened;
  Device::SetUrlOpener([&](std::string_view u) { opened.emplace_back(u); return true; });
  EXPECT_TRUE(Device::OpenURL("https://example.com/a?b=c&d"));
  EXPECT_TRUE(Device::OpenURL("mailto:someone@example.com"));
  {
    LogCapture log;
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https://x y", "ftp://x", "https://",
                            "-h", "http://a\nb"})
      EXPECT_FALSE(Device::OpenURL(bad)) << bad;
  }
  EXPECT_EQ(opened.size(), 2u);
  Device::SetUrlOpener({});

  fs::path dir = fs::temp_directory_path() / ("device_test_" + std::to_string(::getpid()));
  DataFolder::SetOverride(dir);
  Device::LogEvent("share", "line1\n\"quoted\"");
  Device::LogEvent("open", "");
  std::ifstream in(DataFolder::Path() / "events.log");
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_NE(first.find(R"("name":"share")"), std::string::npos) << first;
  EXPECT_NE(first.find(R"(line1\n\"quoted\")"), std::string::npos) << first;
  EXPECT_NE(second.find(R"("name":"open")"), std::string::npos);
  DataFolder::SetOverride({});
  fs::remove_all(dir);
  EXPECT_EQ(Device::ScreenSize(), Vector2(1080, 1920));  // no platform
}

TEST(DeviceTest, TheEventLogTurnsOverAtItsLimitInWholeLines) {
  Engine engine;
  fs::path dir = fs::temp_directory_path() / ("device_log_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  DataFolder::SetOverride(dir);
  Device::SetEventLogLimit(1000);
  for (int i = 0; i < 60; ++i) Device::LogEvent("screen", "event " + std::to_string(i));
  Device::SetEventLogLimit(0);
  auto lines = [](const fs::path& f) {
    std::vector<std::string> out;
    std::ifstream in(f);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  };
  auto now = lines(dir / "events.log"), old = lines(dir / "events.log.1");
  EXPECT_LE(fs::file_size(dir / "events.log"), 1000u);
  EXPECT_LE(fs::file_size(dir / "events.log.1"), 1000u);
  ASSERT_FALSE(now.empty());
  ASSERT_FALSE(old.empty());
  // The newest line is last in the live log, the one before it ends the old log.
  EXPECT_NE(now.back().find("\"event 59\""), std::string::npos) << now.back();
  for (auto& l : now) EXPECT_EQ(l.back(), '}') << l;
  for (auto& l : old) EXPECT_EQ(l.back(), '}') << l;
  int last = std::stoi(old.back().substr(old.back().find("event ") + 6));
  EXPECT_NE(now.front().find("\"event " + std::to_string(last + 1) + "\""), std::string::npos) << now.front();
  DataFolder::SetOverride({});
  fs::remove_all(dir);
}

}  // namespace
