// The makeover's undo, on the largest mask of the scene (the cleaning
// layers, 650 x 800) with its largest brush (the shower, radius 60):
//   memory: 30 undo steps, each a full-face stroke from one corner of the
//           mask to the other (the longest straight stroke there is), each
//           changing every pixel it covers; against 30 copies of the mask,
//           what keeping a whole mask a step would cost;
//   time:   the undo of one such stroke, against one 60 Hz frame and
//           against one memcpy of the mask.
// bench-libs: makeover
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "MemcpyBaseline.h"
#include "PaintingScene.h"
#include "core/Engine.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"
#include "core/ui/PointerEventData.h"
#include "core/ui/RawImage.h"
#include "makeover/Masking.h"
#include "makeover/Undo.h"
#include "makeover/UndoSteps.h"

using namespace core;
using makeover::Masking;

namespace {

constexpr int kWidth = 650, kHeight = 800, kBrush = 60;
constexpr size_t kMaskBytes = size_t{kWidth} * kHeight * 4;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kFrameSeconds = 1.0 / 60;

// Every pixel its own colour: no run of the journal gets shorter for it.
std::shared_ptr<Texture2D> Busy() {
  auto t = std::make_shared<Texture2D>(kWidth, kHeight);
  std::vector<uint8_t>& px = t->MutableRawData();
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7 + i / 4093) % 251 + 3);
  return t;
}

struct Scene : PaintingScene {
  makeover::UndoStack undo;
  Subscription heard;
  int press = 0;
  Scene() : PaintingScene(kWidth, kHeight) {
    masking->brushSize = kBrush;
    heard = masking->strokeEnded.Subscribe(
        [this](Masking::MaskChange& s) { undo.Push(std::make_unique<makeover::MaskStep>(std::move(s))); });
  }
  void Fresh() {
    undo.Clear();
    masking->SetMasking(colour, mask, nullptr, Busy());
  }
  // Corner to corner, a drag step every 20 pixels, in a colour the mask
  // does not have (two of them in turn, so every stroke changes its band).
  void FullFaceStroke() {
    masking->paintColor = ++press % 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
    for (int i = 0; i <= 50; ++i) {
      PointerEventData e;
      e.position = {540 + kWidth * i / 50.0f, 960 + kHeight * i / 50.0f};  // the mask sits at the canvas centre
      e.pressPosition = {static_cast<float>(press), 0};
      e.clickTime = press;
      e.dragging = i > 0;
      masking->OnDrag(e);
    }
    masking->EndStroke();
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_ThirtyFullFaceStrokes(benchmark::State& state) {
  Scene& s = TheScene();
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.Fresh();
    state.ResumeTiming();
    for (int i = 0; i < 30; ++i) s.FullFaceStroke();
    bytes = s.undo.Bytes();
  }
  state.counters["mb"] = static_cast<double>(bytes) / kMiB;
  state.counters["steps"] = static_cast<double>(s.undo.Count());
}
BENCHMARK(BM_ThirtyFullFaceStrokes)->Unit(benchmark::kMillisecond)->Iterations(3);

// What 30 whole-mask copies would hold.
void BM_ThirtyMaskCopies(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> copies;
  auto from = Busy();
  for (auto _ : state) {
    copies.assign(30, from->RawData());
    benchmark::DoNotOptimize(copies.data());
  }
  state.counters["mb"] = 30.0 * static_cast<double>(kMaskBytes) / kMiB;
}
BENCHMARK(BM_ThirtyMaskCopies)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoFullFaceStroke(benchmark::State& state) {
  Scene& s = TheScene();
  s.Fresh();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.FullFaceStroke();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(s.undo.Undo());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["frames"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
}
BENCHMARK(BM_UndoFullFaceStroke)->Unit(benchmark::kMicrosecond);

void BM_MemcpyMask(benchmark::State& state) { MemcpyBytes(state, kMaskBytes); }
BENCHMARK(BM_MemcpyMask)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
