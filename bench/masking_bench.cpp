// The painting engine's hot paths against a plain per-pixel version of the
// same work and against one memcpy of the mask's bytes, in one run:
//   drag step: one finger move of a brush 24 on a 1024 x 1024 mask (a disk,
//              the line to the previous point, the upload);
//   merge:     the mask composited over the colour layer, both 1024 x 1024;
//   switch:    the engine pointed back at another layer's mask (a tab switch).
// bench-libs: makeover
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MemcpyBaseline.h"
#include "PaintingScene.h"
#include "core/Engine.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"
#include "core/ui/PointerEventData.h"
#include "core/ui/RawImage.h"
#include "makeover/Masking.h"

using namespace core;
using makeover::Masking;

namespace {

constexpr int kSize = 1024;
constexpr size_t kBytes = size_t{kSize} * kSize * 4;

uint8_t Clamp8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// Make-up mask as the styles ship them: clear, a solid shape with a soft rim.
std::shared_ptr<Texture2D> MaskPicture() {
  auto t = std::make_shared<Texture2D>(kSize, kSize);
  std::vector<uint8_t>& px = t->MutableRawData();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float d = std::hypot(x - 400.0f, y - 500.0f);
      uint8_t a = Clamp8((300 - d) * 8);
      uint8_t* p = &px[4 * (x + y * kSize)];
      p[0] = a ? 255 : 0, p[1] = 0, p[2] = 0, p[3] = a;
    }
  return t;
}

// Colour layer: an opaque colour patch with a soft edge on clear.
std::shared_ptr<Texture2D> ColourPicture() {
  auto t = std::make_shared<Texture2D>(kSize, kSize);
  std::vector<uint8_t>& px = t->MutableRawData();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float d = std::hypot((x - 512.0f) / 1.3f, y - 512.0f);
      uint8_t a = Clamp8((380 - d) * 16);
      uint8_t* p = &px[4 * (x + y * kSize)];
      p[0] = 120, p[1] = static_cast<uint8_t>(x), p[2] = static_cast<uint8_t>(y), p[3] = a;
    }
  return t;
}

// Every pixel half transparent on both sides: nothing but the float path.
std::shared_ptr<Texture2D> SoftPicture(int seed) {
  auto t = std::make_shared<Texture2D>(kSize, kSize);
  std::vector<uint8_t>& px = t->MutableRawData();
  for (size_t i = 0; i < kBytes; ++i) px[i] = static_cast<uint8_t>((i * 7 + seed) % 253 + 1);
  return t;
}

struct Scene : PaintingScene {
  Scene() : PaintingScene(kSize, kSize) {}
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

PointerEventData Drag(float x, float y) {
  PointerEventData e;
  e.position = {540 + x, 960 + y};  // the mask's origin sits at the canvas centre
  e.pressPosition = {1, 1};
  e.clickTime = 1;
  e.dragging = true;
  return e;
}

// ---- the plain version ---------------------------------------------------

struct PlainMasking {
  std::shared_ptr<Texture2D> tex;
  std::vector<uint8_t> pixels;
  int w = kSize, h = kSize, brushSize = 24;
  Color32 paintColor{255, 0, 0, 255};
  Vector2 uv, uvOld;

  void Init(const Texture2D& from) {
    tex = std::make_shared<Texture2D>(from.Width(), from.Height());
    tex->SetPixels32(from.GetPixels32());
    tex->Apply();
    Refill();
  }
  void Refill() {
    pixels.clear();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color c = tex->GetPixel(x, y);
        for (float v : {c.r, c.g, c.b, c.a}) pixels.push_back(static_cast<uint8_t>(v * 255));
      }
  }
  void Upload() {
    tex->LoadRawTextureData(pixels.data(), pixels.size());
    tex->Apply();
  }
  void DrawCircle(int x, int y) {
    int r = brushSize;
    for (int dy = -r; dy < r; ++dy)
      for (int dx = -r; dx < r; ++dx)
        if (dx * dx + dy * dy < r * r && x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) {
          uint8_t* p = &pixels[4 * ((x + dx) + (y + dy) * w)];
          p[0] = paintColor.r, p[1] = paintColor.g, p[2] = paintColor.b, p[3] = paintColor.a;
        }
  }
  void DrawLine(Vector2 s, Vector2 e) {
    int x0 = static_cast<int>(s.x), y0 = static_cast<int>(s.y), x1 = static_cast<int>(e.x),
        y1 = static_cast<int>(e.y);
    int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1, dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int err = dx - dy, half = brushSize / 2, count = 0;
    for (;;) {
      if (++count > half) DrawCircle(x0, y0), count = 0;
      bool last = x0 == x1 && y0 == y1;
      int e2 = 2 * err;
      if (e2 > -dy) err -= dy, x0 += sx;
      if (e2 < dx) err += dx, y0 += sy;
      if (last) break;
    }
  }
  void Step(Vector2 at) {
    uvOld = uv;
    uv = at;
    DrawCircle(static_cast<int>(at.x), static_cast<int>(at.y));
    Upload();
    if (Vector2::Distance(uv, uvOld) > brushSize) {
      DrawLine(uvOld, uv);
      uvOld = uv;
      Upload();
    }
  }
  void Merge(const Texture2D& bottom) {
    Texture2D out(w, h);
    for (int i = 0; i < w * h; ++i) {
      Color T = tex->GetPixel(i % w, i / w), B = bottom.GetPixel(i % bottom.Width(), i / bottom.Width());
      float a = T.a + B.a * (1 - T.a);
      Color c{0, 0, 0, 0};
      if (a != 0)
        c = {(T.r * T.a + B.r * B.a * (1 - T.a)) / a, (T.g * T.a + B.g * B.a * (1 - T.a)) / a,
             (T.b * T.a + B.b * B.a * (1 - T.a)) / a, a};
      out.SetPixel(i % w, i / w, c);
    }
    tex->SetPixels32(out.GetPixels32());
    tex->Apply();
    Refill();
  }
};

// ---- benchmarks ------------------------------------------------------------

// Steps go back and forth 40 pixels: a disk, a line of disks and an upload.
void BM_DragStep(benchmark::State& state) {
  Scene& s = TheScene();
  s.masking->SetMasking(s.colour, s.mask, nullptr, MaskPicture());
  s.masking->brushSize = 24;
  PointerEventData down = Drag(480, 400);
  down.dragging = false;
  s.masking->OnDrag(down);
  bool right = true;
  for (auto _ : state) {
    s.masking->OnDrag(Drag(right ? 520.0f : 480.0f, 400));
    right = !right;
    benchmark::DoNotOptimize(s.masking->Tex()->Version());
  }
}
BENCHMARK(BM_DragStep);

void BM_DragStepPlain(benchmark::State& state) {
  PlainMasking m;
  m.Init(*MaskPicture());
  m.uv = {480, 400};
  bool right = true;
  for (auto _ : state) {
    m.Step({right ? 520.0f : 480.0f, 400});
    right = !right;
    benchmark::DoNotOptimize(m.tex->Version());
  }
}
BENCHMARK(BM_DragStepPlain)->Unit(benchmark::kMicrosecond);

void BM_MemcpyMask(benchmark::State& state) { MemcpyBytes(state, kBytes); }
BENCHMARK(BM_MemcpyMask)->Unit(benchmark::kMicrosecond);

// A tab switch between two make-up kinds: the engine points back at the
// other layer's mask, strokes and all (the old way set the mask up afresh).
void BM_SwitchLayer(benchmark::State& state) {
  Scene& s = TheScene();
  SceneObject* o = SceneObject::Create("OtherMask", s.canvas);
  o->GetTransform().Layout().pivot = {0, 0};
  o->GetTransform().SetSizeDelta({kSize, kSize});
  auto* other = o->AddComponent<RawImage>();
  s.masking->SetMasking(s.colour, other, nullptr, MaskPicture());
  s.masking->SetMasking(s.colour, s.mask, nullptr, MaskPicture());
  bool toOther = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.masking->UseLayers(s.colour, toOther ? other : s.mask));
    toOther = !toOther;
  }
  SceneObject::Destroy(o);
}
BENCHMARK(BM_SwitchLayer)->Unit(benchmark::kMicrosecond);

void BM_SetUpLayerAfresh(benchmark::State& state) {
  Scene& s = TheScene();
  auto picture = MaskPicture();
  for (auto _ : state) {
    s.masking->SetMasking(s.colour, s.mask, nullptr, picture);
    benchmark::DoNotOptimize(s.masking->Tex().get());
  }
}
BENCHMARK(BM_SetUpLayerAfresh)->Unit(benchmark::kMicrosecond);

void MergeWith(benchmark::State& state, std::shared_ptr<Texture2D> top, std::shared_ptr<Texture2D> bottom) {
  Scene& s = TheScene();
  s.colour->texture = std::move(bottom);
  s.masking->SetMasking(s.colour, s.mask, nullptr, std::move(top));
  for (auto _ : state) {
    state.PauseTiming();
    s.masking->InitializeEverything();  // every merge starts from the same mask
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.masking->Merge());
  }
}

void BM_Merge(benchmark::State& state) { MergeWith(state, MaskPicture(), ColourPicture()); }
BENCHMARK(BM_Merge)->Unit(benchmark::kMicrosecond);

void BM_MergeAllSoft(benchmark::State& state) { MergeWith(state, SoftPicture(3), SoftPicture(11)); }
BENCHMARK(BM_MergeAllSoft)->Unit(benchmark::kMicrosecond);

void BM_MergePlain(benchmark::State& state) {
  auto bottom = ColourPicture();
  auto top = MaskPicture();
  PlainMasking m;
  for (auto _ : state) {
    state.PauseTiming();
    m.Init(*top);
    state.ResumeTiming();
    m.Merge(*bottom);
    benchmark::DoNotOptimize(m.pixels.data());
  }
}
BENCHMARK(BM_MergePlain)->Unit(benchmark::kMillisecond);

// Prints the usual table, then each figure as a ratio to its baselines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the figure.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        ns[r.run_name.function_name] = r.GetAdjustedRealTime() * Scale(r.time_unit);
  }
  static double Scale(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      default: return 1e9;
    }
  }
  void Ratio(const char* what, const char* fast, const char* base, const char* goal) {
    if (!ns.count(fast) || !ns.count(base) || ns[fast] <= 0) return;
    std::printf("%-44s %10.2fx   (%s)\n", what, ns[base] / ns[fast], goal);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nspeed-up (baseline time / our time):\n");
  reporter.Ratio("drag step vs plain drag step", "BM_DragStep", "BM_DragStepPlain", "goal >= 20");
  reporter.Ratio("drag step vs memcpy of the mask", "BM_DragStep", "BM_MemcpyMask", "goal > 1");
  reporter.Ratio("merge vs plain merge", "BM_Merge", "BM_MergePlain", "");
  reporter.Ratio("merge vs memcpy of the mask", "BM_Merge", "BM_MemcpyMask", "goal >= 0.33");
  reporter.Ratio("merge, all pixels soft, vs memcpy", "BM_MergeAllSoft", "BM_MemcpyMask", "");
  reporter.Ratio("layer switch vs memcpy of the mask", "BM_SwitchLayer", "BM_MemcpyMask", "goal >= 0.5");
  reporter.Ratio("layer switch vs a fresh set-up", "BM_SwitchLayer", "BM_SetUpLayerAfresh", "");
  benchmark::Shutdown();
  return 0;
}
