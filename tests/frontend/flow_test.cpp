// One makeover from the menu to a saved picture, played in-process from the
// launch of the game as the program starts it, headless, by the same flow
// scripts the program plays (tests/scripts/frontend_play*.txt), one per
// language with the words that language shows.
#include <fstream>
#include <iterator>
#include <string>

#include "FrontendFixture.h"
#include "core/platform/SdlPlatform.h"
#include "core/script/Script.h"
#include "maker/ConsentScript.h"
#include "support/PngSize.h"

using namespace core;

namespace {

using support::PngSize;

// Plays a whole flow script per language against a headless platform, then checks the two saved
// pictures and the notices the host was sent. SetUp hands the platform to the engine, Play() runs
// the script to its end or its first failure, and Plays reads the files and the recording
// afterwards. The script path and language of a Flow also give the test its name.
struct Flow {
  const char* script;  // under tests/
  const char* lang;
};

// Test names may hold only letters, digits and underscores, so other characters become "_". The
// stem and the language are joined: "scripts/frontend_play_zh.txt" with "zh" gives
// "frontend_play_zh_zh".
std::string FlowName(const testing::TestParamInfo<Flow>& info) {
  std::string s = std::filesystem::path(info.param.script).stem().string() + "_" + info.param.lang;
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

}  // namespace

class ScriptedFlow : public FrontendTest, public testing::WithParamInterface<Flow> {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    // Has to follow the base SetUp, which sets English.
    SetLanguage(GetParam().lang);
    PlatformOptions screen;
    screen.headless = true;
    auto platform = SdlPlatform::Create(screen);
    ASSERT_NE(platform, nullptr);
    // The engine takes ownership on the next line; this plain pointer stays for the screenshots
    // and is good only while the engine keeps the platform.
    sdl = platform.get();
    engine.SetPlatform(std::move(platform));
  }

  // Plays the script from the launch; "" when it passed.
  std::string Play() {
    std::string error;
    Script script;
    if (!Script::Load(std::filesystem::path(MAKEOVER_TEST_DATA).parent_path() / GetParam().script, script, error))
      return error;
    // Stored before the first scene loads, so the answer is already there when its scripts start.
    maker::ConsentScript::StoreAnswer(true);  // not about the consent dialog
    Scenes::LoadScene(0);
    engine.Frame();
    ScriptEnvironment env;
    env.screenshot = [this](const std::filesystem::path& file) { return sdl->SaveScreenshot(file); };
    env.print = [](std::string_view) {};
    ScriptRunner runner(std::move(script), env);
    auto status = runner.Run(engine, 60 * 600);
    // Comes before the status is looked at, so pictures are finished for a failed run too, and
    // Plays can read them at once.
    sdl->FinishScreenshots();
    if (status == ScriptRunner::Status::Failed) return runner.Message();
    if (status != ScriptRunner::Status::Done) return "the script did not finish";
    return "";
  }

  // Goes through the whole recording in order, not just the part since the last Sent().
  std::vector<std::string> Alerts() {
    std::vector<std::string> out;
    for (auto& c : rec->Commands())
      if (c.command == "ADShowAlert") out.push_back(c.text);
    return out;
  }

  SdlPlatform* sdl = nullptr;
};

TEST_P(ScriptedFlow, Plays) {
  if (!FileCarries("scenes/GameScene", "MenuScript") || !FileCarries("scenes/GamePlay", "GUIManager"))
    GTEST_SKIP() << "the level scene does not carry the front menu, or the play scene has no navigator, yet";
  EXPECT_EQ(Play(), "");
  bool zh = std::string(GetParam().lang) == "zh";
  EXPECT_EQ(PngSize(dir / "Screenshot.png"), (std::pair<int, int>{1080, 1920}));
  EXPECT_EQ(PngSize(dir / "MyTovik.png"), (std::pair<int, int>{1080, 1920}));
  // The order matters: the script's first video is broken off, a later one is watched to the end.
  EXPECT_EQ(Alerts(), zh ? (std::vector<std::string>{"完整观看视频获取奖励", "解锁成功"})
                         : (std::vector<std::string>{"Watch videos to earn rewards", " Unlocked for successfully"}));
  // Keep the screens for a look (MAKEOVER_KEEP_SHOTS=folder).
  if (const char* keep = std::getenv("MAKEOVER_KEEP_SHOTS")) {
    // FlowName ignores the index, so 0 will do; each language gets a folder of its own and the
    // equal file names do not collide.
    std::filesystem::path to = std::filesystem::path(keep) / FlowName({GetParam(), 0});
    std::filesystem::create_directories(to);
    for (auto& f : std::filesystem::directory_iterator(dir))
      if (f.path().extension() == ".png") std::filesystem::copy_file(f.path(), to / f.path().filename(),
                                                                     std::filesystem::copy_options::overwrite_existing);
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ScriptedFlow,
                         testing::Values(Flow{"scripts/frontend_play.txt", "en"},
                                         Flow{"scripts/frontend_play_zh.txt", "zh"}),
                         FlowName);
