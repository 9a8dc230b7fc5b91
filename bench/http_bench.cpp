// Frame cost while 100 icons download from a local server, as a ratio
// against the same scene's frames with no download in the same run. The
// mean shows the steady cost of moving transfers each frame; the worst frame
// shows the cost of the frame that decodes the most icons at once; the 99th
// percentile leaves out the odd frame the scheduler took away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/net/Http.h"
#include "core/scene/SceneObject.h"
#include "tests/net/LocalServer.h"

using namespace core;

namespace {

constexpr int kIcons = 100;
constexpr int kComponents = 1000;
// Bounded: a batch that takes longer than this many frames is an error.
constexpr int kMaxFramesPerBatch = 200'000;

class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

class Owner : public Component {};

testnet::LocalServer& Server() {
  static std::unique_ptr<testnet::LocalServer> server = [] {
    auto s = std::make_unique<testnet::LocalServer>();
    s->Serve(R"(/icons/(\d+)\.png)", testnet::PngBytes(128, 128), "image/png");
    s->Start();
    return s;
  }();
  return *server;
}

void Populate() {
  for (int i = 0; i < kComponents; ++i) SceneObject::Create("o" + std::to_string(i))->AddComponent<Spinner>();
}

double g_plainFrameNs = 0;

double NowNs() {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double MeasurePlainFrames(int frames) {
  Engine engine;
  Populate();
  engine.RunFrames(10);
  double begin = NowNs();
  for (int i = 0; i < frames; ++i) engine.Frame();
  return (NowNs() - begin) / frames;
}

void BM_FramesWithoutDownloads(benchmark::State& state) {
  Engine engine;
  Populate();
  engine.RunFrames(10);
  int64_t frames = 0;
  double begin = NowNs();
  for (auto _ : state) {
    engine.Frame();
    ++frames;
  }
  g_plainFrameNs = (NowNs() - begin) / static_cast<double>(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_FramesWithoutDownloads);

void BM_FramesWhile100IconsDownload(benchmark::State& state) {
  testnet::LocalServer& server = Server();
  if (server.Port() <= 0) {
    state.SkipWithError("no local server");
    return;
  }
  double plainNs = g_plainFrameNs > 0 ? g_plainFrameNs : MeasurePlainFrames(20'000);
  Engine engine;
  Populate();
  auto* owner = SceneObject::Create("owner")->AddComponent<Owner>();
  engine.RunFrames(10);

  double totalNs = 0, worstNs = 0;
  std::vector<double> times;
  int64_t frames = 0, failed = 0;
  int batch = 0;
  for (auto _ : state) {
    int done = 0;
    for (int i = 0; i < kIcons; ++i) {
      std::string url = server.Url("/icons/" + std::to_string(batch * kIcons + i) + ".png");
      Http::Get(url, HttpBody::Picture, *owner, [&](HttpRequest& r) {
        ++done;
        failed += !r.Ok();
      });
    }
    ++batch;
    int guard = 0;
    while (done < kIcons && ++guard < kMaxFramesPerBatch) {
      double t = NowNs();
      engine.Frame();
      double ns = NowNs() - t;
      totalNs += ns;
      worstNs = std::max(worstNs, ns);
      times.push_back(ns);
      ++frames;
    }
    if (done < kIcons) {
      state.SkipWithError("downloads did not finish");
      return;
    }
  }
  if (failed) state.SkipWithError("some downloads failed");
  double meanNs = totalNs / static_cast<double>(std::max<int64_t>(frames, 1));
  state.counters["frames_per_100_icons"] = static_cast<double>(frames) / std::max(batch, 1);
  if (plainNs > 0) {
    state.counters["mean_frame_ratio"] = meanNs / plainNs;
    state.counters["worst_frame_ratio"] = worstNs / plainNs;
    if (!times.empty()) {
      auto p99 = times.begin() + static_cast<std::ptrdiff_t>(times.size() * 99 / 100);
      std::nth_element(times.begin(), p99, times.end());
      state.counters["p99_frame_ratio"] = *p99 / plainNs;
    }
    state.SetLabel("mean frame x" + std::to_string(meanNs / plainNs).substr(0, 4) + " of a frame without downloads");
  }
}
BENCHMARK(BM_FramesWhile100IconsDownload)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
