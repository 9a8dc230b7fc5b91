// A scene switch at a player's pace: the new scene's pictures are drawn over
// several frames while the old scene stays on screen and takes no input,
// and the new one becomes active only once it is whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/data/DataFile.h"
#include "core/platform/Input.h"
#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
#include "support/OwnAssets.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Image.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

// A scene "Old" and a scene "New" of a few pictures, in an assets folder of
// the test's own; "Other" shares one picture with "New".
class SceneSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("makeover_switch_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    Resources::SetRoot(root);
    Templates::ClearCache();
    for (int i = 0; i < 6; ++i) Svg("Art/p" + std::to_string(i), 40 + i);
    Write("scenes/Old", R"({"objects": [{"name": "OldRoot"}]})");
    std::string images;
    for (int i = 0; i < 5; ++i)
      images += std::string(i ? "," : "") + R"({"name": "I)" + std::to_string(i) +
                R"(", "components": [{"Image": {"sprite": "Art/p)" + std::to_string(i) + R"("}}]})";
    Write("UI/Shown", R"({"root": {"name": "Shown", "components": [{"Image": {"sprite": "Art/p5"}}]}})");
    Write("scenes/New", R"({"prepare": ["UI/Shown"], "objects": [{"name": "NewRoot", "children": [)" + images +
                            R"(]}]})");
    Write("scenes/Other", R"({"objects": [{"name": "OtherRoot", "components": [{"Image": {"sprite": "Art/p0"}}]}]})");
    SceneFiles::InstallProvider();
    Scenes::LoadScene("Old");
    engine.Frame();
    engine.spreadSceneLoads = true;
    // Slices with no time to wait for the workers.
    engine.switchSliceSeconds = 0;
  }
  void TearDown() override { support::LeaveOwnAssets(root); }
  void Write(const std::string& path, const std::string& text) { support::WriteJson(root, path, text); }
  void Svg(const std::string& path, int size) {
    fs::path file = root / (path + ".svg");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << size << "' height='" << size
                        << "'><rect width='" << size << "' height='" << size << "' fill='#f08'/></svg>";
  }
  // A frame that lasts a while, as a player's does: the workers get time.
  void Frame() {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Frames until the active scene is `name`; how many it took (-1: never).
  int FramesUntil(const std::string& name, int limit = 20000) {
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (Scenes::Active().name == name) return n;
    }
    return -1;
  }

  Engine engine;
  fs::path root;
};

TEST_F(SceneSwitchTest, SpreadOverFramesOldSceneShownUntilTheNewIsWhole) {
  Scenes::LoadScene("New");
  Frame();
  int frames = 1;
  // Until the switch the old scene is whole and active, the new one not built.
  for (; Scenes::Active().name == "Old" && frames < 20000; ++frames) {
    EXPECT_NE(SceneObject::Find("OldRoot", false), nullptr);
    EXPECT_EQ(SceneObject::Find("NewRoot", true), nullptr);
    EXPECT_TRUE(engine.Switching());
    Frame();
  }
  ASSERT_EQ(Scenes::Active().name, "New");
  // As many frames as the workers need: they draw on by themselves between
  // frames, and a slice with no time to wait takes what they finished.
  EXPECT_FALSE(engine.Switching());
  EXPECT_EQ(SceneObject::Find("OldRoot", true), nullptr);
  for (int i = 0; i < 5; ++i) {
    SceneObject* img = SceneObject::Find("NewRoot/I" + std::to_string(i), false);
    ASSERT_NE(img, nullptr);
    auto* image = img->GetComponent<Image>();
    ASSERT_TRUE(image && image->sprite && image->sprite->texture);
    EXPECT_EQ(image->sprite->texture->Width(), 40 + i);
  }
  // The picture of the template the scene shows as it starts was drawn by
  // the switch and outlived the build's release: loading it finds it.
  auto shown = Resources::LoadSprite("Art/p5");
  ASSERT_TRUE(shown && shown->texture);
  EXPECT_EQ(shown->texture->Width(), 45);
}

TEST_F(SceneSwitchTest, FixedStepSwitchesInOneFrame) {
  engine.spreadSceneLoads = false;
  Scenes::LoadScene("New");
  EXPECT_EQ(FramesUntil("New"), 1);
  auto async = Scenes::LoadSceneAsync("Old");
  EXPECT_EQ(FramesUntil("Old"), 6);  // an asynchronous load's frames, as ever
  EXPECT_TRUE(async->IsDone());
}

// A loading screen's load: with a slice long enough it is ready in one frame
// (the slice waits for the workers rather than taking one picture a frame),
// waits while held, and goes in the frame it is allowed, not frames later.
TEST_F(SceneSwitchTest, HeldAsynchronousLoadGoesInTheFrameItIsAllowed) {
  auto async = Scenes::LoadSceneAsync("New");
  async->AllowSceneActivation(false);
  async->SetSliceSeconds(30);
  Frame();
  EXPECT_FLOAT_EQ(async->Progress(), 0.9f);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Scenes::Active().name, "Old");
  EXPECT_FALSE(async->IsDone());
  EXPECT_FALSE(engine.Switching());  // ready and waiting: the old scene takes input again
  async->AllowSceneActivation(true);
  Frame();
  EXPECT_EQ(Scenes::Active().name, "New");
  EXPECT_TRUE(async->IsDone());
}

TEST_F(SceneSwitchTest, InputDuringTheSwitchIsDroppedAndFingersDownEnd) {
  // A preparation of ten steps: the workers may draw the pictures at once.
  struct TenSteps : ScenePreparation {
    int left = 10;
    bool Step(double) override { return --left <= 0; }
    float Progress() const override { return 1.0f - static_cast<float>(left) / 10.0f; }
  };
  Scenes::SetPreparer([](std::string_view) { return std::make_unique<TenSteps>(); });
  Input::InjectPointer(1, PointerPhase::Began, {10, 10});
  engine.Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  Scenes::LoadScene("New");
  engine.Frame();  // the switch starts at this frame's end
  // The finger that was down ends as cancelled; what comes now is dropped.
  Input::InjectPointer(2, PointerPhase::Began, {20, 20});
  Input::InjectBackKey();
  engine.Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, PointerPhase::Canceled);
  EXPECT_FALSE(Input::BackKeyDown());
  Input::InjectPointer(0, PointerPhase::Began, {30, 30});
  engine.Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  ASSERT_GT(FramesUntil("New"), 0);
  // The new scene hears the next press, not those made during the switch;
  // the mouse button's release, whose press was dropped, is a stray.
  Input::InjectPointer(0, PointerPhase::Ended, {30, 30});
  Input::InjectBackKey();
  engine.Frame();
  EXPECT_TRUE(Input::BackKeyDown());
  EXPECT_EQ(Input::TouchCount(), 0);
  Input::InjectPointer(3, PointerPhase::Began, {40, 40});
  engine.Frame();
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(SceneSwitchTest, ASecondLoadDuringTheSwitchEndsThereAndNothingHalfBuiltStays) {
  struct Case {
    const char* name;
    const char* second;
    bool async;
  };
  for (const Case& c : {Case{"back to where it was", "Old", false}, Case{"somewhere else", "Other", false},
                        Case{"the same again", "New", false}, Case{"somewhere else, asynchronously", "Other", true}}) {
    SCOPED_TRACE(c.name);
    Scenes::LoadScene("Old");
    ASSERT_GT(FramesUntil("Old"), 0);
    std::weak_ptr<Texture2D> p1 = Resources::LoadTexture("Art/p1");
    Scenes::LoadScene("New");
    Frame();
    Frame();
    if (c.async) Scenes::LoadSceneAsync(c.second);
    else Scenes::LoadScene(c.second);
    // Each load ends as asked, in order: the last one asked stays.
    for (int n = 0; n < 20000 && (engine.Switching() || Scenes::Active().name != c.second); ++n) Frame();
    for (int n = 0; n < 10; ++n) Frame();
    EXPECT_EQ(Scenes::Active().name, c.second);
    EXPECT_EQ(Scenes::Active().Roots().size(), 1u);
    EXPECT_FALSE(engine.Switching());
    // Nothing of the scene between stays alive, nor do its pictures but
    // the one the last scene shows.
    EXPECT_EQ(SceneObject::Find("NewRoot", true) != nullptr, std::string(c.second) == "New");
    if (std::string(c.second) != "New") {
      Resources::ReleaseUnused();
      EXPECT_TRUE(p1.expired());
    }
  }
}

TEST_F(SceneSwitchTest, PictureLoadSkipsWhatIsNoPictureAndFeedsTheCache) {
  auto load = Resources::LoadPictures({"Art/p2", "Art/missing", "not/a picture", "Art/p2", "Art/p3"});
  // A slice spent at once does not wait: the workers go on between steps.
  while (!load->Step(0)) std::this_thread::yield();
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  // A slice with time to spare waits for the workers: all in one step.
  EXPECT_TRUE(Resources::LoadPictures({"Art/p4", "Art/p5", "Art/p0", "Art/p1"})->Step(30));
  std::weak_ptr<Texture2D> drawn = Resources::LoadTexture("Art/p3");
  // The load holds what it drew over a release; once it goes, so may they.
  Resources::ReleaseUnused();
  EXPECT_FALSE(drawn.expired());
  auto again = Resources::LoadTexture("Art/p2");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Width(), 42);
  again.reset();
  load.reset();
  Resources::ReleaseUnused();
  EXPECT_TRUE(drawn.expired());
}

}  // namespace
