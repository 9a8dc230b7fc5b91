// Frame cost of the UI renderer, headless at the game's reference size.
// Baselines in the same run: the bare SDL program copying one full-screen
// picture a frame, an empty frame and one full-screen textured copy through
// the engine; unchanged texts against changed ones; a small dirty upload against a
// full one. Every frame reads one pixel back so the GPU work has finished.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bare/BareScreen.h"
#include "core/Engine.h"
#include "core/platform/SdlPlatform.h"
#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/RawImage.h"
#include "core/ui/Text.h"

using namespace core;

namespace {

// Scene that a benchmark draws into. The engine owns the platform once SetPlatform has taken it,
// so `platform` is only a borrowed pointer, valid as long as `engine` keeps it. It stays null when
// Create fails: check Ok() before calling Frame().
struct World {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  SdlPlatform* platform = nullptr;
  SceneObject* canvas = nullptr;

  World() {
    auto p = SdlPlatform::Create({.headless = true, .width = 1080, .height = 1920});
    // Taken before the move below, which leaves `p` empty.
    platform = p.get();
    engine->SetPlatform(std::move(p));
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
  }
  bool Ok() const { return platform != nullptr; }
  // One drawn frame, finished.
  void Frame() {
    // Goes straight to the platform's drawing instead of Engine::Frame, so the figures are about
    // rendering.
    platform->DrawFrame();
    benchmark::DoNotOptimize(platform->ReadPixel(0, 0));
  }
};

// A half-covered picture that needs blending: alpha 200 inside the circle, 0 in the corners.
// Distances run from pixel centres, hence the 0.5: at size 128 the radius is 64, and pixel (0, 0)
// lies 63.5 off on both axes, so it is clear.
std::shared_ptr<Texture2D> Disc(int size) {
  auto t = std::make_shared<Texture2D>(size, size);
  float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      uint8_t a = dx * dx + dy * dy < r * r ? 200 : 0;
      t->SetPixel32(x, y, {255, 220, 180, a});
    }
  t->Apply();
  return t;
}

// With both anchors and the pivot on the parent's (0, 0) corner, x and y place the rectangle's own
// corner and sizeDelta is its plain size.
SceneObject* Rect(SceneObject* parent, float x, float y, float w, float h) {
  SceneObject* o = SceneObject::Create("r", parent);
  LayoutRect& l = o->GetTransform().Layout();
  l.anchorMin = l.anchorMax = l.pivot = {0, 0};
  l.anchoredPosition = {x, y};
  l.sizeDelta = {w, h};
  return o;
}

std::vector<Text*> AddTexts(World& w, int count) {
  std::vector<Text*> texts;
  for (int i = 0; i < count; ++i) {
    // Three columns, filled row by row: text 7 lands in column 1, row 2, at (380, 440).
    auto* t = Rect(w.canvas, 40.0f + (i % 3) * 340, 100.0f + (i / 3) * 170, 320, 80)->AddComponent<Text>();
    t->SetText(i % 2 ? "每日签到 " + std::to_string(i) : "Daily reward " + std::to_string(i));
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
    texts.push_back(t);
  }
  return texts;
}

void BM_BareFullScreenCopy(benchmark::State& state) {
  bench::BareScreen screen(true, 1080, 1920);
  // This first copy also builds the picture, which keeps that cost out of the timed loop.
  if (!screen.Ok() || !screen.CopyFrame()) return state.SkipWithError("no headless screen");
  for (auto _ : state) screen.CopyFrame();
}
// Wall time, not the main thread's CPU time, sets the iteration count here.
BENCHMARK(BM_BareFullScreenCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyFrame(benchmark::State& state) {
  World w;
  if (!w.Ok()) return state.SkipWithError("no renderer");
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_FullScreenTexturedCopy(benchmark::State& state) {
  World w;
  if (!w.Ok()) return state.SkipWithError("no renderer");
  auto* raw = Rect(w.canvas, 0, 0, 1080, 1920)->AddComponent<RawImage>();
  // A 1024 x 1024 picture on a 1080 x 1920 rectangle, so unlike the bare baseline this copy is not
  // 1:1.
  raw->texture = Disc(1024);
  // Untimed, so that first-draw work such as attaching the texture stays out of the figure.
  w.Frame();
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_FullScreenTexturedCopy)->Unit(benchmark::kMillisecond);

void BM_BusyFrame200Images30Texts(benchmark::State& state) {
  World w;
  if (!w.Ok()) return state.SkipWithError("no renderer");
  auto sprite = Sprite::Create(Disc(128));
  for (int i = 0; i < 200; ++i) {
    // Scatters the images with repeatable positions: image 10 goes to (70, 410). Together they
    // cover about three times the screen's area, so many overlap.
    auto* img = Rect(w.canvas, float((i * 97) % 900), float((i * 211) % 1700), 180, 180)->AddComponent<Image>();
    img->sprite = sprite;
    if (i % 4 == 0) img->GetTransform().SetLocalRotation(float(i * 7 % 360));
    if (i % 2 == 0) img->color = {1, 0.6f, 0.8f, 0.9f};
  }
  AddTexts(w, 30);
  w.Frame();
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_BusyFrame200Images30Texts)->Unit(benchmark::kMillisecond);

void BM_Frame30TextsUnchanged(benchmark::State& state) {
  World w;
  if (!w.Ok()) return state.SkipWithError("no renderer");
  auto texts = AddTexts(w, 30);
  w.Frame();
  for (auto _ : state) {
    // Sets the string each text already has; the gap to the changed run is the price of new
    // strings.
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText(texts[i]->GetText());
    w.Frame();
  }
}
BENCHMARK(BM_Frame30TextsUnchanged)->Unit(benchmark::kMillisecond);

void BM_Frame30TextsChanged(benchmark::State& state) {
  World w;
  if (!w.Ok()) return state.SkipWithError("no renderer");
  auto texts = AddTexts(w, 30);
  w.Frame();
  int n = 0;
  for (auto _ : state) {
    ++n;
    // The step of 31 exceeds the 30 texts, so no number comes back in a later frame: 31 to 60,
    // then 62 to 91.
    for (size_t i = 0; i < texts.size(); ++i)
      texts[i]->SetText((i % 2 ? "每日签到 " : "Daily reward ") + std::to_string(n * 31 + int(i)));
    w.Frame();
  }
}
BENCHMARK(BM_Frame30TextsChanged)->Unit(benchmark::kMillisecond);

// Texture2D::Apply of a 1024 x 1024 texture already on the GPU.
void ApplyBench(benchmark::State& state, bool full) {
  World w;
  if (!w.Ok()) return state.SkipWithError("no renderer");
  auto tex = std::make_shared<Texture2D>(1024, 1024);
  Rect(w.canvas, 0, 0, 512, 512)->AddComponent<RawImage>()->texture = tex;
  w.Frame();  // attaches the renderer texture
  uint8_t n = 0;
  for (auto _ : state) {
    // The alpha differs from the previous pass each time, wrapping from 255 to 0.
    tex->SetPixel32(500, 500, {255, 0, 0, ++n});
    if (full) tex->MarkAllDirty();
    else tex->MarkDirty(500, 500, 32, 32);  // a brush stroke's worth
    tex->Apply();
    benchmark::DoNotOptimize(w.platform->ReadPixel(0, 0));
  }
  // The last upload's size stands for all of them, since each pass marks the same area.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tex->LastUploadBytes()));
}
void BM_ApplySmallDirty(benchmark::State& state) { ApplyBench(state, false); }
void BM_ApplyFull(benchmark::State& state) { ApplyBench(state, true); }
BENCHMARK(BM_ApplySmallDirty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyFull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
