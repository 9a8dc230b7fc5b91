// A cleaning task finishes once enough of its mess is wiped off, counting
// only pixels that showed mess at first, and never reports twice.
#include <gtest/gtest.h>

#include <memory>

#include "core/Engine.h"
#include "support/TestEngine.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"
#include "core/ui/RawImage.h"
#include "makeover/CleaningTask.h"
#include "makeover/Impact.h"

using namespace core;
using namespace makeover;

namespace {

constexpr int kW = 20, kH = 10;

// Columns x < 10 are mess, the rest was clear from the start.
std::shared_ptr<Texture2D> Mess() {
  auto t = std::make_shared<Texture2D>(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) t->SetPixel32(x, y, Color32{120, 80, 40, static_cast<uint8_t>(x < 10 ? 255 : 0)});
  t->Apply();
  return t;
}

// Clears the first `columns` columns of every row.
void Wipe(Texture2D& t, int columns) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < columns; ++x) t.SetPixel32(x, y, Color32{0, 0, 0, 0});
  t.Apply();
}

class CleaningTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<support::TestEngine>();
    layer = SceneObject::Create("Mud")->AddComponent<RawImage>();
    layer->texture = Mess();
    impact = SceneObject::Create("Sponge")->AddComponent<Impact>();
    impact->CategoryTag = "dirt";
    impact->impactCompleted.Subscribe(impact->Object(), [this](Impact* i) {
      EXPECT_EQ(i, impact);
      ++completions;
    });
    task = SceneObject::Create("Task")->AddComponent<CleaningTask>();
    task->impact = impact;
    task->layer = layer;
    task->checkEveryFrames = 1;
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }

  std::unique_ptr<Engine> engine;
  RawImage* layer = nullptr;
  Impact* impact = nullptr;
  CleaningTask* task = nullptr;
  int completions = 0;
};

TEST_F(CleaningTaskTest, FinishesOnceAtTheThreshold) {
  // The painting engine shows its own copy of the picture before the brush.
  auto copy = Mess();
  layer->texture = copy;
  Frames(2);
  // Clearing what was never mess does not count.
  for (int y = 0; y < kH; ++y)
    for (int x = 10; x < kW; ++x) copy->SetPixel32(x, y, Color32{0, 0, 0, 0});
  copy->Apply();
  Wipe(*copy, 8);  // 80% of the mess
  Frames(3);
  EXPECT_NEAR(task->ClearedFraction(), 0.8, 1e-9);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(layer->Object().ActiveSelf());

  Wipe(*copy, 9);  // 90%
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(task->done);
  EXPECT_FALSE(layer->Object().ActiveSelf());

  // Shown and wiped again: still finished, no second report.
  layer->Object().SetActive(true);
  layer->texture = Mess();
  Frames(2);
  Wipe(*layer->texture, kW);
  Frames(3);
  EXPECT_EQ(completions, 1);
}

}  // namespace
