// Frame cost of a busy scene: 10,000 live tweens plus 10,000 components with
// an Update, against an empty frame measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/Engine.h"
#include "core/anim/Tween.h"
#include "core/scene/SceneObject.h"

using namespace core;

namespace {

constexpr int kCount = 10'000;

class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

double g_emptyFrameNs = 0;

// Runs frames for the benchmark loop and returns the mean nanoseconds per frame.
double TimedFrames(benchmark::State& state, Engine& engine) {
  auto begin = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Frame();
    ++frames;
  }
  auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
  return frames ? ns / static_cast<double>(frames) : 0;
}

double MeasureEmptyFrame() {
  Engine engine;
  engine.RunFrames(10);
  constexpr int kFrames = 200'000;
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) engine.Frame();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count() / kFrames;
}

void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  engine.RunFrames(10);
  g_emptyFrameNs = TimedFrames(state, engine);
}
BENCHMARK(BM_EmptyFrame);

void BM_Frame10kTweens10kComponents(benchmark::State& state) {
  // The baseline comes from this run; measured here if it was filtered out.
  double emptyNs = g_emptyFrameNs > 0 ? g_emptyFrameNs : MeasureEmptyFrame();
  Engine engine;
  std::vector<Tween> tweens;
  tweens.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    auto* obj = SceneObject::Create("o" + std::to_string(i));
    obj->AddComponent<Spinner>();
    Transform& t = obj->GetTransform();
    float duration = 0.5f + static_cast<float>(i % 7) * 0.25f;
    // Endless loops keep every tween live however long the benchmark runs.
    switch (i % 3) {
      case 0: tweens.push_back(Tweens::LocalMove(t, {100, 50, 0}, duration).SetLoops(-1, LoopType::Yoyo)); break;
      case 1: tweens.push_back(Tweens::Scale(t, 1.5f, duration).SetEase(Ease::OutBounce).SetLoops(-1, LoopType::Yoyo)); break;
      default: tweens.push_back(Tweens::LocalRotate(t, 360, duration).SetEase(Ease::Linear).SetLoops(-1)); break;
    }
  }
  engine.RunFrames(2);  // starts the components and the tweens
  if (Tweens::ActiveCount() != kCount || engine.LiveUpdateCount() != kCount) {
    state.SkipWithError("scene not set up as intended");
    return;
  }
  double frameNs = TimedFrames(state, engine);
  if (emptyNs > 0) {
    double ratio = frameNs / emptyNs;
    state.counters["ratio_vs_empty"] = ratio;
    state.SetLabel("x" + std::to_string(static_cast<long long>(ratio + 0.5)) + " of an empty frame");
  }
}
BENCHMARK(BM_Frame10kTweens10kComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
