/*
 * Checks the mask painter byte by byte: brush disks, lines and points, drag strokes, switching
 * between layers, merging with the colour layer, and putting back what a stroke or a merge
 * overwrote. Many tests run an operation twice, once through Masking and once through Plain or
 * PlainBlend, slow loops kept here as the reference, and let FirstDiff compare the bytes. The
 * fixture builds a canvas, two layers and a painter, but nothing can be painted until Start hands
 * the painter a mask. Drags go in as screen points, so the stroke tests also exercise the mapping
 * to mask pixels. The blend and undo stack tests use no fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Engine.h"
#include "core/data/Registry.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"
#include "core/ui/PointerEventData.h"
#include "core/ui/RawImage.h"
#include "core/util/Log.h"
#include "makeover/Masking.h"
#include "makeover/Undo.h"
#include "support/TestEngine.h"

using namespace core;
using makeover::Masking;

namespace {

using Bytes = std::vector<uint8_t>;
using Gen = std::function<Color32(int x, int y)>;

// Pixels lie row after row, four bytes each, so (x, y) starts at byte 4 * (x + y * w). The colour
// is copied as raw bytes, which relies on Color32 being exactly r, g, b, a with no padding.
std::shared_ptr<Texture2D> MakeTexture(int w, int h, const Gen& gen) {
  auto t = std::make_shared<Texture2D>(w, h);
  std::vector<uint8_t>& px = t->MutableRawData();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color32 c = gen(x, y);
      std::memcpy(&px[4 * (x + y * w)], &c, 4);
    }
  // The loop wrote straight into the raw bytes, so the texture has to be told that they changed.
  t->Apply();
  return t;
}

// A mask whose bytes all differ from the brush colour, so stray writes show.
Color32 Pattern(int x, int y) {
  // Alpha is 7 everywhere while the default brush writes 255, so a painted pixel can be told by
  // its alpha alone. The colour bytes wrap at 256.
  return {static_cast<uint8_t>(x * 3 + y), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y), 7};
}

// ---- the operations as plainly written, to compare against --------------

struct Plain {
  // PlainFrom fills these fields by position, so their order is part of the contract: bytes,
  // width, height, colour, brush.
  Bytes px;
  int w, h;
  Color32 color{255, 0, 0, 255};
  int brush = 24;

  void Disk(int x, int y) {
    int r = brush;
    // Only a zero brush returns here. A negative one gets past, since -2 gives 16, but then the
    // loops below run from 2 up to -2 and never start, so it paints nothing either.
    if (4 * r * r < 1) return;
    // The range leaves out +r, and the strict comparison rejects -r as well, so the disk stays
    // symmetric and reaches r - 1 pixels each way. Brush 1 paints just the centre; brush 24 spans
    // 47 pixels.
    for (int dy = -r; dy < r; ++dy)
      for (int dx = -r; dx < r; ++dx)
        if (dx * dx + dy * dy < r * r) {
          int qx = x + dx, qy = y + dy;
          // Clipping is done per pixel on both axes. Without the x test, a disk over the right
          // edge would run on into the start of the next row.
          if (qx >= 0 && qx < w && qy >= 0 && qy < h) {
            uint8_t* p = &px[4 * (qx + qy * w)];
            p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
          }
        }
  }
  // Walks the pixels from s to e with an integer error term and drops a disk each time more than
  // half a brush of pixels has been visited. Neither end gets a disk of its own, so a stroke has
  // to paint its end points separately.
  void Line(Vector2 s, Vector2 e) {
    // The casts cut towards zero, so -0.7 and 0.9 both land on pixel 0.
    int x0 = static_cast<int>(s.x), y0 = static_cast<int>(s.y);
    int x1 = static_cast<int>(e.x), y1 = static_cast<int>(e.y);
    int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0), err = dx - dy, half = brush / 2, count = 0;
    for (;;) {
      if (++count > half) Disk(x0, y0), count = 0;
      // Noted before the step, so that the end pixel is still visited and counted before the loop
      // leaves.
      bool last = x0 == x1 && y0 == y1;
      // Both tests use this one copy of the error. Reading err again after the first step would
      // change the second decision and bend the line.
      int e2 = 2 * err;
      if (e2 > -dy) err -= dy, x0 += sx;
      if (e2 < dx) err += dx, y0 += sy;
      if (last) break;
    }
  }
};

// Channels read as byte / 255, composed in floats, stored by SetPixel.
std::shared_ptr<Texture2D> PlainBlend(const Texture2D& bottom, const Texture2D& top) {
  // The result takes the size of the top image. Both inputs are read by running pixel number, each
  // with its own width, so a bottom of another shape is matched by index and not by position.
  auto out = std::make_shared<Texture2D>(top.Width(), top.Height());
  for (int i = 0; i < top.Width() * top.Height(); ++i) {
    Color T = top.GetPixel(i % top.Width(), i / top.Width());
    Color B = bottom.GetPixel(i % bottom.Width(), i / bottom.Width());
    // Half red over half blue, both with alpha 128: a = 0.502 + 0.502 * 0.498 = 0.752, stored as
    // 192. Red is 0.502 / 0.752 = 0.668, stored as 170, and blue comes out as 85.
    float a = T.a + B.a * (1 - T.a);
    Color c{0, 0, 0, 0};
    // With both alphas at zero the division would be 0 / 0; the pixel stays all zero instead, so
    // the hidden colours of the inputs are lost.
    if (a != 0)
      c = {(T.r * T.a + B.r * B.a * (1 - T.a)) / a, (T.g * T.a + B.g * B.a * (1 - T.a)) / a,
           (T.b * T.a + B.b * B.a * (1 - T.a)) / a, a};
    out->SetPixel(i % top.Width(), i / top.Width(), c);
  }
  return out;
}

// Index of the first differing pixel, or -1.
long FirstDiff(const Bytes& a, const Bytes& b) {
  // Different sizes count as a difference at pixel 0, so a caller that compares with -1 fails on
  // them too.
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i / 4);
  return -1;
}

// Holds one painter with its mask layer and colour layer. The members are public because some test
// cases are lambdas that take a MaskingTest reference, and a derived test class may not reach
// protected members through a reference to its base.
class MaskingTest : public ::testing::Test {
 public:
  void SetUp() override {
    canvas = SceneObject::Create("Canvas");
    // The canvas is centred at (540, 960). With its pivot at its own corner and an offset of (100,
    // 200), the mask has pixel (0, 0) at screen point (640, 1160), which is the origin Screen
    // adds.
    canvas->GetTransform().SetRootRectSize({1080, 1920});
    canvas->GetTransform().SetLocalPosition({540, 960, 0});
    maskObj = SceneObject::Create("Mask", canvas);
    LayoutRect& l = maskObj->GetTransform().Layout();
    l.pivot = {0, 0};
    l.anchoredPosition = {100, 200};
    maskLayer = maskObj->AddComponent<RawImage>();
    colourLayer = SceneObject::Create("Colour", canvas)->AddComponent<RawImage>();
    masking = SceneObject::Create("Painter")->AddComponent<Masking>();
  }

  // A w x h mask drawn at native size; returns the texture it starts from.
  std::shared_ptr<Texture2D> Start(int w, int h, const Gen& gen = Pattern) {
    // The rectangle is as large as the texture, so at canvas scale 1 one screen unit is one mask
    // pixel.
    maskObj->GetTransform().SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
    auto top = MakeTexture(w, h, gen);
    masking->SetMasking(colourLayer, maskLayer, nullptr, top);
    return top;
  }
  // Copies the starting bytes together with the brush and colour set at this moment, so set those
  // on the painter before calling it.
  Plain PlainFrom(const Texture2D& t) const { return {t.RawData(), t.Width(), t.Height(), masking->paintColor, masking->brushSize}; }
  // Screen point of a mask pixel coordinate (mask at canvas centre + (100, 200)).
  static Vector2 Screen(Vector2 local) { return {640 + local.x, 1160 + local.y}; }
  // The press number goes into both the press position and the click time: events with the same
  // number look like one press, and another number looks like a new finger down.
  static PointerEventData Event(Vector2 screen, bool dragging, int press = 1) {
    PointerEventData e;
    e.position = screen;
    e.pressPosition = {static_cast<float>(press), 0};
    e.clickTime = press;
    e.dragging = dragging;
    return e;
  }
  // Checks that the texture on the layer holds the same bytes as the painter's working pixels,
  // which is to say that no change is still waiting to be uploaded.
  void ExpectLevel() { EXPECT_EQ(FirstDiff(masking->Tex()->RawData(), masking->Pixels()), -1); }

  // The engine is the first member, so it exists before SetUp creates any object and is destroyed
  // after the other members. The pointers below do not own what they point to.
  support::TestEngine engine;
  SceneObject* canvas = nullptr;
  SceneObject* maskObj = nullptr;
  RawImage* maskLayer = nullptr;
  RawImage* colourLayer = nullptr;
  Masking* masking = nullptr;
};

// ---- disks, lines, points ----------------------------------------------

TEST_F(MaskingTest, DisksMatchThePlainLoopInsideAndAtTheEdges) {
  // A painted value of -1 means that only the comparison with the plain loop counts. The quarter
  // at (0, 0) follows from the full disk: of 1789 pixels, one is the centre, 4 * 23 lie on the
  // axes and 4 * 424 between them, which leaves 1 + 46 + 424 = 471.
  struct Case { int r, x, y; int painted; };
  const Case cases[] = {
      {0, 32, 32, 0},      {1, 32, 32, 1},     {2, 32, 32, 9},    {3, 32, 32, 25},
      {24, 32, 32, 1789},  {24, 0, 0, 471},    {24, 63, 63, -1},  {24, -23, 10, -1},
      {24, -24, 10, 0},    {24, 70, 30, -1},   {3, 64, 64, 4},    {-2, 32, 32, 0},
      {40, 32, 32, -1},
  };
  auto start = Start(64, 64);
  for (const Case& c : cases) {
    SCOPED_TRACE("r=" + std::to_string(c.r) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    // Puts the mask back to its starting picture, so that no case sees the disks of the one
    // before.
    masking->InitializeEverything();
    masking->brushSize = c.r;
    Plain plain = PlainFrom(*start);
    masking->DrawCircle(c.x, c.y);
    plain.Disk(c.x, c.y);
    EXPECT_EQ(FirstDiff(masking->Pixels(), plain.px), -1);
    int painted = 0;
    for (size_t i = 0; i < plain.px.size(); i += 4) painted += plain.px[i + 3] == 255;
    if (c.painted >= 0) {
      EXPECT_EQ(painted, c.painted);
    }
  }
}

TEST_F(MaskingTest, DiskShapes) {
  // Rows of the disk as painted around (3, 3) on a clear 7 x 7 mask.
  struct Case { int r; std::vector<std::string> rows; };
  // The shapes follow from dx * dx + dy * dy < r * r. For r = 3 the corner (2, 2) gives 8 < 9, so
  // the result is a full 5 x 5 square. For r = 4 the outermost rows have dy = 3, which leaves dx *
  // dx < 7 and five pixels, so the corners are cut.
  const Case cases[] = {
      {1, {".......", ".......", ".......", "...#...", ".......", ".......", "......."}},
      {2, {".......", ".......", "..###..", "..###..", "..###..", ".......", "......."}},
      {3, {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
      {4, {".#####.", "#######", "#######", "#######", "#######", "#######", ".#####."}},
  };
  Start(7, 7, [](int, int) { return Color32{}; });
  for (const Case& c : cases) {
    masking->InitializeEverything();
    masking->brushSize = c.r;
    masking->DrawCircle(3, 3);
    std::vector<std::string> rows;
    for (int y = 6; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < 7; ++x) row += masking->Pixels()[4 * (x + y * 7) + 3] ? '#' : '.';
      rows.push_back(row);
    }
    EXPECT_EQ(rows, c.rows) << "r=" << c.r;
  }
}

TEST_F(MaskingTest, QuarterDiskAtTheOriginKeepsItsCentreRowAndColumn) {
  Start(64, 64, [](int, int) { return Color32{}; });
  // The brush still has its default size of 24, hence the bound 576 = 24 * 24 below.
  masking->DrawCircle(0, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(masking->Pixels()[4 * (x + y * 64) + 3] == 255, x * x + y * y < 576) << x << "," << y;
}

TEST_F(MaskingTest, LinesPlaceDisksLikeThePlainWalk) {
  struct Case { int brush; Vector2 from, to; };
  // The cases cover both directions, shallow and steep slopes, and ends outside the mask. The line
  // from (64, 64) to itself visits one pixel, which is not more than half of brush 5, so it paints
  // nothing. In the last case both x values cut to 0, which makes an upright line in column 0.
  const Case cases[] = {
      {24, {10, 40}, {39, 40}},     {24, {39.9f, 40}, {10, 40}}, {24, {5, 5}, {120, 90}},
      {7, {100, 3}, {20, 110}},     {1, {30, 30}, {60, 45}},     {24, {-50, -30}, {200, 140}},
      {5, {64, 64}, {64, 64}},      {2, {-0.7f, 10}, {0.9f, 90}},
  };
  auto start = Start(128, 128);
  for (const Case& c : cases) {
    SCOPED_TRACE("brush " + std::to_string(c.brush));
    masking->InitializeEverything();
    masking->brushSize = c.brush;
    Plain plain = PlainFrom(*start);
    masking->DrawLine(c.from, c.to);
    plain.Line(c.from, c.to);
    EXPECT_EQ(FirstDiff(masking->Pixels(), plain.px), -1);
  }

  // Brush 24 along 30 pixels: disks on the visited pixels 12 and 25.
  masking->InitializeEverything();
  // Half the brush is 12, so the 13th visited pixel gets the first disk, at 10 + 12 = 22, and the
  // 26th gets the second, at 35. The four pixels left up to 39 are too few for a third.
  masking->brushSize = 24;
  masking->DrawLine({10, 40}, {39, 40});
  Plain two = PlainFrom(*start);
  two.Disk(22, 40);
  two.Disk(35, 40);
  EXPECT_EQ(FirstDiff(masking->Pixels(), two.px), -1);
}

TEST_F(MaskingTest, DrawPointWritesFourBytesOrNothing) {
  struct Case { std::function<void(Masking&)> draw; std::vector<size_t> bytes; };
  // One overload takes a pixel, the other a byte offset. Offset 30 writes bytes 30 to 33, the end
  // of pixel 7 and the start of pixel 8 in the next row. Offset 253 would need byte 256 of a
  // 256-byte mask, so the whole point is refused, not cut short.
  const Case cases[] = {
      {[](Masking& m) { m.DrawPoint(3, 2); }, {4 * (3 + 2 * 8)}},
      {[](Masking& m) { m.DrawPoint(4 * (7 + 8)); }, {4 * 15}},
      {[](Masking& m) { m.DrawPoint(4 * 7 + 2); }, {4 * 7 + 2}},  // off the grid: two pixels, two rows
      {[](Masking& m) { m.DrawPoint(8, 0); }, {}},
      {[](Masking& m) { m.DrawPoint(0, -1); }, {}},
      {[](Masking& m) { m.DrawPoint(-1); }, {}},
      {[](Masking& m) { m.DrawPoint(8 * 8 * 4 - 3); }, {}},
  };
  auto start = Start(8, 8);
  masking->paintColor = {1, 2, 3, 4};
  for (const Case& c : cases) {
    masking->InitializeEverything();
    Bytes expected = start->RawData();
    for (size_t at : c.bytes) std::memcpy(&expected[at], "\x01\x02\x03\x04", 4);
    LogCapture log;
    c.draw(*masking);
    EXPECT_EQ(FirstDiff(masking->Pixels(), expected), -1);
    // A refused point must leave a log line, and an accepted one must not.
    EXPECT_EQ(log.Contains("DrawPoint"), c.bytes.empty());
    // The next upload brings the texture level, also across a row end.
    masking->OnDrag(Event(Screen({-500, -500}), false));
    // The drag above lands 500 pixels off an 8 x 8 mask, far beyond the brush, so it paints
    // nothing itself and just carries the waiting point up.
    ExpectLevel();
  }
}

// ---- drag steps --------------------------------------------------------

TEST_F(MaskingTest, StrokesPaintDisksAndFillGapsOnlyWithinAStroke) {
  struct Step { Vector2 at; bool dragging; int press; };
  struct Case { const char* name; std::vector<Step> steps; std::function<void(Plain&)> expect; };
  // Brush 24 is in use throughout. Steps exactly 24 apart are close enough without a line, while
  // 24.5 already brings one. The line is added to the disk at the new point and does not replace
  // it.
  const Case cases[] = {
      {"24.0 apart: two disks, no line",
       {{{40, 40}, false, 1}, {{64, 40}, true, 1}},
       [](Plain& p) { p.Disk(40, 40), p.Disk(64, 40); }},
      {"24.5 apart: the line too",
       {{{40, 40}, false, 1}, {{64.5f, 40}, true, 1}},
       [](Plain& p) { p.Disk(40, 40), p.Disk(64, 40), p.Line({40, 40}, {64.5f, 40}); }},
      {"the first stroke is not joined to (0, 0)",
       {{{100, 100}, false, 1}},
       [](Plain& p) { p.Disk(100, 100); }},
      {"a finger down is not joined to the last stroke",
       {{{20, 20}, false, 1}, {{30, 20}, true, 1}, {{100, 100}, false, 2}},
       [](Plain& p) { p.Disk(20, 20), p.Disk(30, 20), p.Disk(100, 100); }},
      {"a drag step of another press starts afresh too",
       {{{20, 20}, false, 1}, {{100, 100}, true, 2}, {{100, 60}, true, 2}},
       [](Plain& p) { p.Disk(20, 20), p.Disk(100, 100), p.Disk(100, 60), p.Line({100, 100}, {100, 60}); }},
      {"a point outside paints nothing but is the previous point",
       {{{-100, 50}, false, 1}, {{30, 50}, true, 1}},
       [](Plain& p) { p.Disk(30, 50), p.Line({-100, 50}, {30, 50}); }},
      {"-0.7 paints at 0",
       {{{-0.7f, 60}, false, 1}},
       [](Plain& p) { p.Disk(0, 60); }},
  };
  auto start = Start(128, 128);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    masking->InitializeEverything();
    for (const Step& s : c.steps) masking->OnDrag(Event(Screen(s.at), s.dragging, s.press));
    Plain plain = PlainFrom(*start);
    // The order of the expected calls does not matter: they all write the same colour, so overlaps
    // give the same bytes either way.
    c.expect(plain);
    EXPECT_EQ(FirstDiff(masking->Pixels(), plain.px), -1);
    ExpectLevel();
    // The paint point keeps its fraction and its sign even when it lies off the mask; cutting to
    // whole pixels happens on painting. The tolerance allows for the float mapping from the
    // screen.
    EXPECT_NEAR(masking->PixelUV().x, c.steps.back().at.x, 1e-3);
    EXPECT_NEAR(masking->PixelUV().y, c.steps.back().at.y, 1e-3);
  }
  EXPECT_EQ(masking->PixelUVOld(), masking->PixelUV());
}

TEST_F(MaskingTest, ScreenPointsMapThroughTheMaskLayerRectangle) {
  struct Case { const char* name; float scale, rotation; Vector2 screen; int x, y; };
  // Expected pixels of -1 mean that nothing is painted. At scale 2 the mask origin moves to (740,
  // 1360), so (760.5, 1401) becomes (20.5, 41) / 2 = (10.25, 20.5), pixel (10, 20). For the
  // quarter turn, the canvas point (110.5, 220.5) goes to (-220.5, 110.5) from the centre.
  const Case cases[] = {
      {"inside", 1, 0, {650.5f, 1180.9f}, 10, 20},
      {"just left of the rectangle truncates to column 0", 1, 0, {639.3f, 1165}, 0, 5},
      {"top-right pixel", 1, 0, {703.9f, 1223.9f}, 63, 63},
      {"right of the rectangle", 1, 0, {704, 1170}, -1, -1},
      {"canvas scaled by 2", 2, 0, {760.5f, 1401}, 10, 20},
      {"canvas turned a quarter", 1, 90, {540 - 220.5f, 960 + 110.5f}, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas->GetTransform().SetLocalScale({c.scale, c.scale, 1});
    canvas->GetTransform().SetLocalRotation(c.rotation);
    Start(64, 64, [](int, int) { return Color32{}; });
    // Brush 1 paints a single pixel, so a mapping that is off by one shows up at once.
    masking->brushSize = 1;
    masking->OnDrag(Event(c.screen, false));
    Bytes expected(64 * 64 * 4, 0);
    if (c.x >= 0) std::memcpy(&expected[4 * (c.x + c.y * 64)], "\xff\x00\x00\xff", 4);
    EXPECT_EQ(FirstDiff(masking->Pixels(), expected), -1);
  }

  // A layer that cannot be inverted paints nothing and keeps the paint point.
  canvas->GetTransform().SetLocalRotation(0);
  canvas->GetTransform().SetLocalScale({1, 1, 1});
  Start(64, 64, [](int, int) { return Color32{}; });
  masking->OnDrag(Event(Screen({5, 5}), false));
  Bytes before = masking->Pixels();
  // A zero scale on x flattens the layer to a line, so no screen point can be traced back to a
  // mask pixel.
  maskObj->GetTransform().SetLocalScale({0, 1, 1});
  masking->OnDrag(Event(Screen({40, 40}), true));
  EXPECT_EQ(FirstDiff(masking->Pixels(), before), -1);
  EXPECT_EQ(masking->PixelUV(), Vector2(5, 5));
}

TEST_F(MaskingTest, ADragStepUploadsOnlyWhatChanged) {
  Start(1024, 1024);
  masking->OnDrag(Event(Screen({500, 500}), false));
  // The default brush reaches 23 pixels each way, which makes a box of 47 x 47 pixels at four
  // bytes each.
  EXPECT_EQ(masking->Tex()->LastUploadBytes(), 47u * 47u * 4u);
  masking->OnDrag(Event(Screen({540, 500}), true));  // disks at 512, 525, 538 and 540
  // The changed box runs from 512 - 23 = 489 to 540 + 23 = 563, which is 75 columns. The disk at
  // 500 went up with the step before and is not sent again.
  EXPECT_EQ(masking->Tex()->LastUploadBytes(), 75u * 47u * 4u);
  ExpectLevel();
}

TEST_F(MaskingTest, NothingIsPaintedBeforeTheMaskIsSetUp) {
  LogCapture log;
  // SetUp adds the painter but gives it no mask, so this drag has nowhere to go.
  masking->OnDrag(Event({10, 10}, false));
  EXPECT_TRUE(masking->Pixels().empty());
  EXPECT_EQ(masking->PixelUV(), Vector2(0, 0));
  EXPECT_TRUE(log.Contains("not set up"));
}

// ---- set-up ------------------------------------------------------------

TEST_F(MaskingTest, SetMaskingStartsAfreshFromTheTopImage) {
  auto first = Start(32, 16);
  masking->paintColor = {9, 8, 7, 6};
  masking->brushSize = 5;
  masking->OnDrag(Event(Screen({10, 10}), false));
  // Makes sure the stroke really left a mark; otherwise the fresh start checked below would prove
  // nothing.
  ASSERT_NE(FirstDiff(masking->Pixels(), first->RawData()), -1);

  auto second = MakeTexture(20, 24, [](int x, int y) { return Color32{uint8_t(x), uint8_t(y), 1, 200}; });
  masking->SetMasking(colourLayer, maskLayer, first, second);
  EXPECT_EQ(masking->MaskTexture, second);
  EXPECT_EQ(masking->TexWidth(), 20);
  EXPECT_EQ(masking->TexHeight(), 24);
  EXPECT_EQ(FirstDiff(masking->Pixels(), second->RawData()), -1);
  ExpectLevel();
  EXPECT_EQ(maskLayer->texture, masking->Tex());
  EXPECT_NE(masking->Tex(), second);  // the top image itself is never painted on
  EXPECT_EQ(masking->brushSize, 5);
  EXPECT_EQ(masking->paintColor, (Color32{9, 8, 7, 6}));
  EXPECT_EQ(masking->PixelUV(), Vector2(10, 10));  // not reset by a new mask
  // The new filter mode reaches the texture when the mask is initialised again.
  masking->filterMode = FilterMode::Point;
  masking->InitializeEverything();
  EXPECT_EQ(masking->Tex()->filterMode, FilterMode::Point);

  // Without a texture or a layer nothing changes.
  auto tex = masking->Tex();
  LogCapture log;
  // The three refusals are a missing layer, a missing top image and a missing MaskTexture. Each
  // has to leave the current texture and the layer that shows it as they were.
  masking->SetMasking(colourLayer, nullptr, nullptr, first);
  masking->SetMasking(colourLayer, maskLayer, nullptr, nullptr);
  masking->MaskTexture = nullptr;
  EXPECT_FALSE(masking->InitializeEverything());
  EXPECT_EQ(masking->Tex(), tex);
  EXPECT_EQ(maskLayer->texture, tex);
  EXPECT_TRUE(log.Contains("SetMasking"));
}

// The engine remembers every mask layer it set up: pointed back at one it
// finds every stroke there (also strokes drawn but not yet uploaded when it
// left); a layer it never set up starts from the picture it shows, and one
// whose picture was changed from outside starts again from that picture.
TEST_F(MaskingTest, PointedBackAtALayerItFindsEveryStroke) {
  auto first = Start(32, 16);
  masking->paintColor = {9, 8, 7, 6};
  masking->brushSize = 3;
  masking->OnDrag(Event(Screen({10, 10}), false));
  masking->DrawCircle(20, 5);  // not uploaded yet
  // A real copy of the bytes, because the working pixels belong to another layer once the painter
  // moves on.
  const auto painted = masking->Pixels();
  auto firstTex = masking->Tex();

  SceneObject* otherObj = SceneObject::Create("Other", canvas);
  otherObj->GetTransform().Layout().pivot = {0, 0};
  otherObj->GetTransform().SetSizeDelta({8, 8});
  auto* other = otherObj->AddComponent<RawImage>();
  auto otherColour = SceneObject::Create("OtherColour", canvas)->AddComponent<RawImage>();
  EXPECT_FALSE(masking->HasLayer(other));
  {
    LogCapture log;
    // Refused because the layer has no texture yet; the painter must stay on the layer it had.
    EXPECT_FALSE(masking->UseLayers(otherColour, other));  // shows nothing to start from
    EXPECT_TRUE(log.Contains("no picture"));
  }
  EXPECT_EQ(masking->rawImage.Get(), maskLayer);
  auto scenePicture = MakeTexture(8, 8, Pattern);
  other->texture = scenePicture;
  ASSERT_TRUE(masking->UseLayers(otherColour, other));
  EXPECT_EQ(masking->rawImage.Get(), other);
  EXPECT_EQ(masking->bgImage.Get(), otherColour);
  EXPECT_NE(other->texture, scenePicture) << "the scene's own picture is never painted on";
  EXPECT_EQ(masking->MaskTexture, scenePicture);
  EXPECT_EQ(FirstDiff(masking->Pixels(), scenePicture->RawData()), -1);
  // Left waiting on purpose: leaving this layer has to send the point up, which is checked after
  // the return to the first one.
  masking->DrawPoint(1, 1);

  ASSERT_TRUE(masking->HasLayer(maskLayer));
  ASSERT_TRUE(masking->UseLayers(colourLayer, maskLayer));
  EXPECT_EQ(masking->Tex(), firstTex);
  EXPECT_EQ(masking->MaskTexture, first);
  EXPECT_EQ(masking->TexWidth(), 32);
  EXPECT_EQ(FirstDiff(masking->Pixels(), painted), -1);
  ExpectLevel();
  EXPECT_EQ(other->texture->GetPixel32(1, 1), (Color32{9, 8, 7, 6})) << "its last point went up with it";

  // Its picture changed from outside: that layer starts again from it.
  auto replaced = MakeTexture(8, 8, [](int, int) { return Color32{1, 1, 1, 1}; });
  other->texture = replaced;
  // A layer counts as known only while it still shows the painter's own texture, so swapping in
  // another picture makes the painter forget it.
  EXPECT_FALSE(masking->HasLayer(other));
  ASSERT_TRUE(masking->UseLayers(otherColour, other));
  EXPECT_EQ(masking->MaskTexture, replaced);
  EXPECT_EQ(masking->Tex()->GetPixel32(1, 1), (Color32{1, 1, 1, 1}));
  // Asked to start afresh, SetMasking still does.
  masking->SetMasking(colourLayer, maskLayer, nullptr, first);
  EXPECT_EQ(FirstDiff(masking->Pixels(), first->RawData()), -1);
}

TEST_F(MaskingTest, ReadingBytesBackAsFloatsTimes255IsACopy) {
  // Why initialisation and merging copy bytes instead of converting them.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(static_cast<int>(static_cast<float>(b) / 255.0f * 255.0f), b);
}

TEST_F(MaskingTest, InstanceAndRegistration) {
  EXPECT_EQ(Masking::instance.Get(), masking);
  // A second painter does not take over while the first one holds the instance.
  auto* second = SceneObject::Create("Other")->AddComponent<Masking>();
  EXPECT_EQ(Masking::instance.Get(), masking);
  SceneObject::Destroy(&masking->Object());
  // The frame lets the destruction go through. The instance then goes to the next painter created,
  // not to the second one that was there already.
  engine.Frame();
  auto* third = SceneObject::Create("Third")->AddComponent<Masking>();
  EXPECT_EQ(Masking::instance.Get(), third);
  (void)second;

  const TypeInfo* info = engine.Types().Find("Masking");
  ASSERT_NE(info, nullptr);
  for (const char* f : {"bgImage", "rawImage", "MaskTexture", "paintColor", "brushSize", "filterMode"})
    EXPECT_NE(info->FindField(f), nullptr) << f;
  // The third painter was never configured, so these are the defaults.
  EXPECT_EQ(third->brushSize, 24);
  EXPECT_EQ(third->paintColor, (Color32{255, 0, 0, 255}));
}

// ---- composition -------------------------------------------------------

TEST(AlphaBlendTest, Pairs) {
  struct Case { const char* name; Color32 top, bottom, expected; };
  const Case cases[] = {
      {"both transparent", {10, 20, 30, 0}, {40, 50, 60, 0}, {0, 0, 0, 0}},
      {"transparent over opaque", {10, 20, 30, 0}, {40, 50, 60, 255}, {40, 50, 60, 255}},
      {"transparent over half", {10, 20, 30, 0}, {40, 50, 60, 128}, {40, 50, 60, 128}},
      {"opaque over opaque", {10, 20, 30, 255}, {40, 50, 60, 255}, {10, 20, 30, 255}},
      {"opaque over transparent", {10, 20, 30, 255}, {40, 50, 60, 0}, {10, 20, 30, 255}},
      {"half over transparent", {255, 0, 0, 128}, {0, 0, 255, 0}, {255, 0, 0, 128}},
      {"half over opaque", {255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},
      {"half over half", {255, 0, 0, 128}, {0, 0, 255, 128}, {170, 0, 85, 192}},
  };
  for (const Case& c : cases) {
    auto top = MakeTexture(1, 1, [&](int, int) { return c.top; });
    auto bottom = MakeTexture(1, 1, [&](int, int) { return c.bottom; });
    // The bottom image is the first argument, while the cases above list the top first.
    auto out = Masking::AlphaBlend(bottom, top);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPixel32(0, 0), c.expected) << c.name;
    // The reference is held to the same hand-worked numbers, since the larger tests below rest on
    // it alone.
    EXPECT_EQ(PlainBlend(*bottom, *top)->GetPixel32(0, 0), c.expected) << c.name;
  }
}

TEST(AlphaBlendTest, SizeComesFromTheTopAndTooSmallABottomFails) {
  auto top = MakeTexture(4, 3, Pattern);
  // The bottom needs at least as many pixels as the top, whatever its shape: 2 x 8 = 16 covers the
  // 12 of the top, while 3 x 3 = 9 below does not and gives a null result.
  auto out = Masking::AlphaBlend(MakeTexture(2, 8, Pattern), top);  // more pixels, other shape: by index
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->Width(), 4);
  EXPECT_EQ(out->Height(), 3);
  LogCapture log;
  EXPECT_EQ(Masking::AlphaBlend(MakeTexture(3, 3, Pattern), top), nullptr);
  EXPECT_EQ(Masking::AlphaBlend(nullptr, top), nullptr);
  EXPECT_TRUE(log.Contains("AlphaBlend"));
}

// 256 x 256 pixels: every (top alpha, bottom alpha) pair, or every pair of
// colour values of channel 0 for one alpha pair.
// Also blended reshaped to rows of 4 and of 1 pixel, which take the narrower
// paths (four at a time, one at a time) instead of the widest.
void ExpectSameAsPlain(const Gen& top, const Gen& bottom, const std::string& what) {
  auto t = MakeTexture(256, 256, top), b = MakeTexture(256, 256, bottom);
  // One reference serves all three widths, because blending goes by pixel number and reshaping
  // keeps the order of the bytes.
  const Bytes plain = PlainBlend(*b, *t)->RawData();
  auto reshaped = [](const Texture2D& from, int w) {
    auto c = std::make_shared<Texture2D>(w, 65536 / w);
    c->LoadRawTextureData(from.RawData().data(), from.RawData().size());
    return c;
  };
  for (int w : {256, 4, 1}) {
    long diff = FirstDiff(Masking::AlphaBlend(reshaped(*b, w), reshaped(*t, w))->RawData(), plain);
    // The message is put together only on failure, so diff is never used as an index while it is
    // -1.
    ASSERT_EQ(diff, -1) << what << " in rows of " << w << ": top " << int(t->RawData()[4 * diff]) << ","
                        << int(t->RawData()[4 * diff + 3]) << " bottom " << int(b->RawData()[4 * diff]) << ","
                        << int(b->RawData()[4 * diff + 3]);
  }
}

// Top alpha runs with x and bottom alpha with y, so each of the 16 passes meets all 65536 alpha
// pairs. The pass number shifts the colours, so that a pair is tried with different ones.
TEST(AlphaBlendTest, EveryAlphaPairGivesTheFloatFormulasBytes) {
  auto u = [](int v) { return static_cast<uint8_t>(v); };
  for (int p = 0; p < 256; p += 17)
    ExpectSameAsPlain([&](int x, int) { return Color32{u(p), u(255 - p), u(p * 37 + x), u(x)}; },
                      [&](int x, int y) { return Color32{u(p * 101 + y), u(p ^ x), u(p + y * 3), u(y)}; },
                      "pass " + std::to_string(p));
}

TEST(AlphaBlendTest, IntegerAndCopyCasesGiveTheFloatFormulasBytesForEveryColour) {
  auto u = [](int v) { return static_cast<uint8_t>(v); };
  // An opaque bottom (the integer blend) or a clear one (a copy of the top):
  // every pair of top and bottom values of channel 0 at these top alphas.
  struct Case { int bottomAlpha; std::vector<int> topAlphas; };
  const Case cases[] = {{255, {1, 2, 3, 64, 127, 128, 129, 170, 191, 253, 254}}, {0, {1, 128, 254}}};
  for (const Case& c : cases)
    for (int a : c.topAlphas)
      ExpectSameAsPlain([&](int x, int y) { return Color32{u(x), u(y), u(x ^ y), u(a)}; },
                        [&](int x, int y) { return Color32{u(y), u(x), u(255 - x), u(c.bottomAlpha)}; },
                        "top alpha " + std::to_string(a) + " bottom alpha " + std::to_string(c.bottomAlpha));
  // A clear or opaque top over every bottom value and alpha.
  for (int ta : {0, 255})
    ExpectSameAsPlain([&](int x, int) { return Color32{u(x), u(x), u(x), u(ta)}; },
                      [&](int x, int y) { return Color32{u(x), u(255 - x), u(x * 7), u(y)}; },
                      "top alpha " + std::to_string(ta));
}

// Every one of the 2^32 inputs of one channel (a minute or so on many cores),
// so run on demand: --gtest_also_run_disabled_tests --gtest_filter=*Exhaustive*
TEST(AlphaBlendTest, DISABLED_ExhaustiveAgainstTheFloatFormula) {
  // The hardware count may be reported as 0, so at least two threads are used.
  unsigned threads = std::max(2u, std::thread::hardware_concurrency());
  // Each thread writes its own slot and the slots are read after the joins, so no lock is needed.
  std::vector<long> bad(threads, 0);
  std::vector<std::thread> pool;
  for (unsigned k = 0; k < threads; ++k)
    pool.emplace_back([&, k] {
      auto t = std::make_shared<Texture2D>(256, 256), b = std::make_shared<Texture2D>(256, 256);
      // Thread k takes pairs k, k + threads, k + 2 * threads and so on, so every pair is done
      // exactly once.
      for (unsigned pair = k; pair < 65536; pair += threads) {
        // The low byte is the top alpha and the high byte the bottom alpha: pair 32832 = 128 * 256
        // + 64 means top 64, bottom 128.
        uint8_t ta = pair & 255, ba = pair >> 8;
        for (int y = 0; y < 256; ++y)
          for (int x = 0; x < 256; ++x) {
            t->SetPixel32(x, y, {uint8_t(x), uint8_t(y), uint8_t(x), ta});
            b->SetPixel32(x, y, {uint8_t(y), uint8_t(x), uint8_t(255 - y), ba});
          }
        bad[k] += FirstDiff(Masking::AlphaBlend(b, t)->RawData(), PlainBlend(*b, *t)->RawData()) != -1;
      }
    });
  for (auto& th : pool) th.join();
  long total = 0;
  for (long v : bad) total += v;
  EXPECT_EQ(total, 0);
}

TEST_F(MaskingTest, MergeCompositesTheMaskOverTheColourLayer) {
  // 70 pixels wide: runs of eight, one of four and two single pixels a row.
  // Mask: clear with a soft band; colour layer: a soft patch up to the edge.
  Start(70, 48, [](int x, int y) {
    bool band = x >= 40 && y >= 15 && y < 25;
    return band ? Color32{10, 20, 30, static_cast<uint8_t>(y * 9)} : Color32{};
  });
  colourLayer->texture = MakeTexture(70, 48, [](int x, int y) {
    bool in = x >= 30 && y >= 10 && y < 20;
    return in ? Color32{0, 200, 100, static_cast<uint8_t>(x * 3)} : Color32{};
  });
  masking->brushSize = 3;
  masking->OnDrag(Event(Screen({10, 10}), false));
  masking->DrawPoint(60, 40);  // not uploaded yet: the merge keeps it and sends it up
  // Merging writes its result over the mask itself, so the input for the reference has to be
  // copied first.
  auto top = std::make_shared<Texture2D>(70, 48);
  top->LoadRawTextureData(masking->Tex()->RawData().data(), 70 * 48 * 4);
  Vector2 uv = masking->PixelUV();
  auto maskTexture = masking->MaskTexture;

  ASSERT_TRUE(masking->Merge());
  EXPECT_EQ(FirstDiff(masking->Pixels(), PlainBlend(*colourLayer->texture, *top)->RawData()), -1);
  ExpectLevel();
  // The patch covers columns 30 to 69 and rows 10 to 19, and the waiting point in row 40 stretches
  // the box to 31 rows. The dot at (10, 10) lies over clear colour, so merging leaves it unchanged
  // and outside the box.
  EXPECT_EQ(masking->Tex()->LastUploadBytes(), 40u * 31u * 4u);  // only the patch and the point
  EXPECT_EQ(masking->Tex()->GetPixel32(60, 40), masking->paintColor);
  EXPECT_EQ(masking->PixelUV(), uv);
  EXPECT_EQ(masking->MaskTexture, maskTexture);
  EXPECT_EQ(masking->brushSize, 3);
}

TEST_F(MaskingTest, MergeFailureChangesNothing) {
  struct Case { const char* name; std::function<void(MaskingTest&)> arrange; };
  const Case cases[] = {
      {"no colour layer", [](MaskingTest& t) { t.masking->bgImage.Reset(); }},
      {"colour layer without a texture", [](MaskingTest& t) { t.colourLayer->texture = nullptr; }},
      {"colour texture too small",
       [](MaskingTest& t) { t.colourLayer->texture = MakeTexture(16, 7, Pattern); }},
      {"no mask yet",
       [](MaskingTest& t) {
         // Swaps in a painter without a mask, which is why the checks below allow for a missing
         // texture.
         t.masking = SceneObject::Create("Fresh")->AddComponent<Masking>();
         t.masking->bgImage.Reset(t.colourLayer);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(16, 8);
    // Together with Start this undoes what the case before took away, the colour layer or its
    // picture.
    colourLayer->texture = MakeTexture(16, 8, [](int, int) { return Color32{1, 2, 3, 255}; });
    masking->OnDrag(Event(Screen({4, 4}), false));
    c.arrange(*this);
    Bytes before = masking->Pixels();
    // An unchanged version shows that a failed merge did not even touch the texture.
    uint64_t version = masking->Tex() ? masking->Tex()->Version() : 0;
    LogCapture log;
    EXPECT_FALSE(masking->Merge());
    EXPECT_EQ(FirstDiff(masking->Pixels(), before), -1);
    if (masking->Tex()) {
      EXPECT_EQ(masking->Tex()->Version(), version);
      ExpectLevel();
    }
    EXPECT_TRUE(log.Contains("Merge"));
  }
}

// ---- the journal: what a stroke or a merge overwrote --------------------

// Strokes of every shape are given back to the byte, keeping little more
// than the pixels they changed; a stroke that changes nothing keeps nothing.
TEST_F(MaskingTest, StrokesAreJournaledAndPutBackExactly) {
  struct Case {
    const char* name;
    int brush;
    std::vector<Vector2> path;  // one press: finger down, then drag steps
    bool changes;
  } cases[] = {
      {"one dot", 3, {{40, 40}}, true},
      {"across tile edges", 9, {{20, 30}, {70, 34}, {130, 90}}, true},
      {"diagonal over the whole mask", 14, {{0, 0}, {60, 50}, {120, 100}, {199, 149}}, true},
      {"at the corner, partly outside", 12, {{-5, -5}, {3, 2}}, true},
      {"entirely outside", 6, {{-60, -60}, {-40, -70}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(200, 150);
    masking->brushSize = c.brush;
    std::vector<Masking::MaskChange> strokes;
    // The handler moves the change out of the event, so the list owns the journal from here on.
    // The list is declared before the subscription and so outlives it.
    core::Subscription heard = masking->strokeEnded.Subscribe([&](Masking::MaskChange& s) { strokes.push_back(std::move(s)); });
    Bytes before = masking->Pixels();
    for (size_t i = 0; i < c.path.size(); ++i) masking->OnDrag(Event(Screen(c.path[i]), i > 0));
    Bytes painted = masking->Pixels();
    // A stroke is reported when it ends, not step by step, so without this call the list would
    // stay empty.
    masking->EndStroke();
    ASSERT_EQ(strokes.size(), c.changes ? 1u : 0u);
    if (!c.changes) continue;
    long changed = 0;
    // Counts the pixels whose value really changed, not those the brush passed over.
    for (size_t i = 0; i < before.size(); i += 4) changed += std::memcmp(&before[i], &painted[i], 4) != 0;
    // Runs of changed rows, a few bytes of bookkeeping each: far below a copy.
    EXPECT_LT(strokes[0].journal.Bytes(), static_cast<size_t>(changed) * 4 * 2 + 2048);
    EXPECT_LT(strokes[0].journal.Bytes(), before.size());
    ASSERT_TRUE(masking->PutBack(strokes[0]));
    EXPECT_EQ(FirstDiff(masking->Pixels(), before), -1);
    ExpectLevel();
  }
}

// Undo in the middle of a stroke ends it there: the rest of the press is a
// stroke of its own, and the two go back in turn to the bare mask.
TEST_F(MaskingTest, AStrokeEndedMidwayGoesOnAsANewOne) {
  Start(120, 80);
  masking->brushSize = 5;
  std::vector<Masking::MaskChange> strokes;
  core::Subscription heard = masking->strokeEnded.Subscribe([&](Masking::MaskChange& s) { strokes.push_back(std::move(s)); });
  Bytes bare = masking->Pixels();
  masking->OnDrag(Event(Screen({10, 10}), false));
  masking->OnDrag(Event(Screen({50, 20}), true));
  EXPECT_TRUE(masking->Stroking());
  masking->EndStroke();
  Bytes half = masking->Pixels();
  masking->OnDrag(Event(Screen({90, 60}), true));  // the same press goes on
  masking->EndStroke();
  ASSERT_EQ(strokes.size(), 2u);
  // Not joined to the first half by a line: only disks round (90, 60).
  const size_t between = 4 * (70 + 40 * 120);
  // Pixel (70, 40) lies halfway between (50, 20) and (90, 60), where a joining line would pass,
  // and well outside a disk of brush 5 at either end.
  EXPECT_EQ(std::memcmp(&half[between], &masking->Pixels()[between], 4), 0);
  // Newest first: a journal holds what its own stroke overwrote, so it fits the mask as that
  // stroke left it.
  ASSERT_TRUE(masking->PutBack(strokes[1]));
  EXPECT_EQ(FirstDiff(masking->Pixels(), half), -1);
  ASSERT_TRUE(masking->PutBack(strokes[0]));
  EXPECT_EQ(FirstDiff(masking->Pixels(), bare), -1);
  ExpectLevel();
}

// A colour change: the strokes merged over the old colour are given back
// exactly, also while another layer is being painted.
TEST_F(MaskingTest, AMergeIsJournaledAndPutBackExactly) {
  Start(70, 48, [](int x, int y) { return Color32{90, 40, 20, static_cast<uint8_t>((x * 7 + y) % 256)}; });
  colourLayer->texture = MakeTexture(70, 48, [](int x, int y) { return Color32{0, 200, static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5)}; });
  // Painting with a fully clear colour cuts holes into the mask, and the merge then fills them
  // from the colour layer.
  masking->paintColor = {0, 0, 0, 0};
  masking->brushSize = 6;
  masking->OnDrag(Event(Screen({20, 20}), false));
  masking->OnDrag(Event(Screen({50, 30}), true));
  Bytes stroked = masking->Pixels();
  // Keeps hold of the merged texture, so its bytes can still be read while the painter works on
  // another layer.
  auto mask = maskLayer->texture;
  Masking::MaskChange merged;
  ASSERT_TRUE(masking->Merge(&merged));
  EXPECT_NE(FirstDiff(masking->Pixels(), stroked), -1);
  // Another layer is painted meanwhile; the merged one is not the current.
  RawImage* other = SceneObject::Create("Other", canvas)->AddComponent<RawImage>();
  other->GetTransform().Layout().pivot = {0, 0};
  other->GetTransform().SetSizeDelta({30, 30});
  masking->SetMasking(colourLayer, other, nullptr, MakeTexture(30, 30, Pattern));
  ASSERT_TRUE(masking->PutBack(merged));
  EXPECT_EQ(FirstDiff(mask->RawData(), stroked), -1);
  ASSERT_TRUE(masking->UseLayers(colourLayer, maskLayer));
  // The working pixels remembered for the layer must have gone back too, not just the texture it
  // shows.
  EXPECT_EQ(FirstDiff(masking->Pixels(), stroked), -1);
  ExpectLevel();
}

// The stack keeps thirty steps, newest first; older ones go, and steps that
// change nothing the player sees are passed over.
TEST(UndoStackTest, KeepsThirtyNewestFirstAndPassesOverUnseenSteps) {
  struct Step : makeover::UndoStep {
    Step(std::vector<int>& log, int id, bool seen) : log(log), id(id), seen(seen) {}
    // The result tells the stack whether the player saw a change; false makes it carry on with the
    // next older step.
    bool Undo() override {
      log.push_back(id);
      return seen;
    }
    std::vector<int>& log;
    int id;
    bool seen;
  };
  // Declared before the stack, because the steps the stack owns hold a reference to this list.
  std::vector<int> log;
  makeover::UndoStack stack;
  // Steps 10, 20 and 30 report that nothing was seen. With 32 pushed and room for 30, steps 1 and
  // 2 fall out at the old end.
  for (int i = 1; i <= 32; ++i) stack.Push(std::make_unique<Step>(log, i, i % 10 != 0));
  EXPECT_EQ(stack.Count(), makeover::UndoStack::kMaxSteps);
  EXPECT_TRUE(stack.Undo());
  EXPECT_TRUE(stack.Undo());
  EXPECT_TRUE(stack.Undo());  // 30 changes nothing seen: 29 goes with it
  EXPECT_EQ(log, (std::vector<int>{32, 31, 30, 29}));
  // Runs the remaining steps, 28 down to 3, until the stack has nothing left to undo and returns
  // false.
  while (stack.Undo()) {
  }
  EXPECT_TRUE(stack.Empty());
  EXPECT_EQ(log.back(), 3);  // 1 and 2 were dropped by the cap
  EXPECT_FALSE(stack.Undo());
}

}  // namespace
