// The makeover scene played headless by scripts: a lipstick stroke shows the
// colour only along its path inside the lips, and a new colour keeps the old
// strokes as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "support/TestEngine.h"
#include "core/assets/Resources.h"
#include "core/data/DataFile.h"
#include "core/platform/Device.h"
#include "core/platform/Input.h"
#include "core/platform/SdlPlatform.h"
#include "core/script/Hooks.h"
#include "core/script/Script.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/ui/EventSystem.h"
#include "core/ui/RawImage.h"
#include "services/LanguageManager.h"
#include "host/HostApp.h"
#include "host/Setup.h"
#include "makeover/Character.h"
#include "makeover/GameManager.h"
#include "makeover/Masking.h"
#include "services/SessionManager.h"

using namespace core;

namespace {

namespace fs = std::filesystem;

// Colours of the art (assets/makeover): bare lips, the first two lipsticks.
constexpr Color32 kBare{0xEE, 0x9A, 0x9A, 255};
constexpr Color32 kRed{0xE8, 0x36, 0x4F, 255};
constexpr Color32 kPink{0xFF, 0x5F, 0xA2, 255};

bool Near(Color32 a, Color32 b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Color32 c) {
  char s[32];
  std::snprintf(s, sizeof s, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return s;
}

class GamePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<support::TestEngine>();
    dir = fs::temp_directory_path() / ("makeover_gameplay_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    DataFolder::SetOverride(dir);
    Preferences::Open(dir / "prefs.json");
    Input::Reset();
    services::SessionManager::Reset();
    services::LanguageManager::isLoad = false;
    Device::SetLanguageOverride("en");

    auto r = std::make_unique<host::RecordingHost>();
    rec = r.get();
    previousHost = host::InstallHost(std::move(r));
    host::ConnectScripts();  // as the program does: scripts talk to the recording host

    auto p = SdlPlatform::Create({.headless = true, .width = 1080, .height = 1920});
    ASSERT_TRUE(p);
    platform = p.get();
    engine->SetPlatform(std::move(p));
    engine->AddSystem<EventSystem>();
    SceneFiles::InstallProvider();
    Scenes::LoadScene("GamePlay");
    engine->Frame();  // the scene takes its place
    engine->Frame();  // and starts
  }
  void TearDown() override {
    HostHooks::Reset();
    host::InstallHost(std::move(previousHost));
    Device::SetLanguageOverride("");
    Preferences::DeleteAll();
    Preferences::Save();
    DataFolder::SetOverride({});
    // MAKEOVER_SHOTS=folder keeps the screenshots for looking at.
    if (const char* keep = std::getenv("MAKEOVER_SHOTS")) {
      std::error_code ec;
      for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png")
          fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    }
    fs::remove_all(dir);
    engine.reset();
  }

  // Plays a script of the data folder next to this file; screenshots land in `dir`.
  void Play(const char* file) {
    Script script;
    std::string error;
    ASSERT_TRUE(Script::Load(fs::path(__FILE__).parent_path().parent_path() / "makeover" / "data" / file, script, error)) << error;
    ScriptEnvironment env;
    env.screenshot = [this](const fs::path& f) { return platform->SaveScreenshot(f); };
    ScriptRunner runner(std::move(script), env);
    ASSERT_EQ(runner.Run(*engine, 60 * 60), ScriptRunner::Status::Done) << runner.Message();
  }
  Color32 At(int x, int y) { return platform->ReadPixel(x, y); }
  // Plays script lines given here.
  void PlayText(const std::string& text) {
    Script script;
    std::string error;
    ASSERT_TRUE(Script::Parse(text, "table", script, error)) << error;
    ScriptRunner runner(std::move(script));
    ASSERT_EQ(runner.Run(*engine, 60 * 60), ScriptRunner::Status::Done) << runner.Message();
  }

  fs::path dir;
  host::RecordingHost* rec = nullptr;
  std::unique_ptr<host::HostApp> previousHost;
  std::unique_ptr<Engine> engine;
  SdlPlatform* platform = nullptr;
};

TEST_F(GamePlayTest, SceneWiresEveryToolAndImpact) {
  auto* gm = makeover::GameManager::instance.Get();
  ASSERT_TRUE(gm);
  EXPECT_GE(gm->tools.size(), 25u);
  for (auto& t : gm->tools) {
    ASSERT_TRUE(t);
    // Every tool but the invisible mask-layer ones reaches an impact.
    if (t->Object().GetComponent<Image>()) {
      EXPECT_TRUE(gm->GetImpact(t->impactBaseOn == makeover::ImpactBaseOn::ToolId ? t->ID : t->CategoryTag,
                                t->impactBaseOn))
          << t->ID;
    }
  }
  auto* c = makeover::Character::instance.Get();
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->CharacterFace->sprite);  // loaded for character 0 at start
  ASSERT_TRUE(c->CharacterBlushonMask->texture);
  EXPECT_EQ(c->CharacterFace->sprite->name, "makeover/CharactersFaces/0");
  EXPECT_EQ(c->CharacterBlushonMask->texture->name, "makeover/Masks/BlushonMasks/0");
}

TEST_F(GamePlayTest, LipstickStrokesShowTheirColourOnlyWhereTheyWent) {
  // Screen points on the lips: along the first stroke (it rises to the right
  // across both lips), along the second (left of it), and between or beside.
  const std::pair<int, int> first[] = {{544, 1000}, {580, 1055}};
  const std::pair<int, int> second[] = {{492, 1025}, {508, 1055}};
  const std::pair<int, int> bare[] = {{544, 1055}, {614, 1055}, {455, 1040}};

  Play("lipstick_first.txt");
  EXPECT_TRUE(fs::exists(dir / "lipstick_red.png"));
  for (auto [x, y] : first) EXPECT_TRUE(Near(At(x, y), kRed)) << x << "," << y << " " << Show(At(x, y));
  for (auto [x, y] : second) EXPECT_TRUE(Near(At(x, y), kBare)) << x << "," << y << " " << Show(At(x, y));
  for (auto [x, y] : bare) EXPECT_TRUE(Near(At(x, y), kBare)) << x << "," << y << " " << Show(At(x, y));
  // The stroke ran on past the lips: the skin there is untouched.
  EXPECT_TRUE(Near(At(640, 1150), {0xFF, 0xDC, 0xC5, 255})) << Show(At(640, 1150));

  Play("lipstick_second.txt");
  EXPECT_TRUE(fs::exists(dir / "lipstick_red_pink.png"));
  for (auto [x, y] : first)
    EXPECT_TRUE(Near(At(x, y), kRed)) << "old stroke " << x << "," << y << " " << Show(At(x, y));
  for (auto [x, y] : second) EXPECT_TRUE(Near(At(x, y), kPink)) << x << "," << y << " " << Show(At(x, y));
  for (auto [x, y] : bare) EXPECT_TRUE(Near(At(x, y), kBare)) << x << "," << y << " " << Show(At(x, y));
}

TEST_F(GamePlayTest, EveryPaintedKindPaintsOnlyWhereItsBrushWent) {
  // Where the script's strokes end (the brush tips): eye shadow, eyeliner,
  // lashes and blush, two each, all on the left; the same points mirrored on
  // the right side of the face stay as they were.
  const std::pair<int, int> painted[] = {{396, 1350}, {452, 1344}, {415, 1317}, {356, 1298},
                                         {406, 1332}, {334, 1301}, {370, 1090}, {400, 1130}};
  std::vector<Color32> before, mirrorBefore;
  for (auto [x, y] : painted) {
    before.push_back(At(x, y));
    mirrorBefore.push_back(At(1080 - x, y));
  }
  Play("every_kind.txt");
  EXPECT_TRUE(fs::exists(dir / "every_kind.png"));
  for (size_t i = 0; i < std::size(painted); ++i) {
    auto [x, y] = painted[i];
    EXPECT_FALSE(Near(At(x, y), before[i], 20)) << x << "," << y << " still " << Show(At(x, y));
    EXPECT_TRUE(Near(At(1080 - x, y), mirrorBefore[i], 3)) << 1080 - x << "," << y << " now " << Show(At(1080 - x, y));
  }
}

}  // namespace

namespace {

// The five painted families: their tab and their two layers on the character.
struct PaintedFamily {
  const char* tab;
  Ref<RawImage> makeover::Character::*colour;
  Ref<RawImage> makeover::Character::*mask;
};
const PaintedFamily kFamilies[] = {
    {"Lipstick", &makeover::Character::CharacterLipstickBG, &makeover::Character::CharacterLipstickMask},
    {"EyeShadow", &makeover::Character::CharacterEyeShadesBG, &makeover::Character::CharacterEyeShadesMask},
    {"EyeLiner", &makeover::Character::CharacterEyeLinerBG, &makeover::Character::CharacterEyeLinerMask},
    {"Lashes", &makeover::Character::CharacterEyeLashesBG, &makeover::Character::CharacterEyeLashesMask},
    {"Blush", &makeover::Character::CharacterBlushonBG, &makeover::Character::CharacterBlushonMask},
};

// What a layer shows: the texture and its bytes.
struct Shown {
  const Texture2D* texture = nullptr;
  std::vector<uint8_t> bytes;
  bool operator==(const Shown&) const = default;
};
Shown Look(RawImage* layer) {
  if (!layer || !layer->texture) return {};
  return {layer->texture.get(), layer->texture->RawData()};
}

}  // namespace

// A style tapped 0.1, 0.2 or 0.3 s after switching from any painted family's
// tab changes its own family's layers only (an eyeliner style tapped 0.15 s
// after a tab switch used to draw wings over the lips), and stays when its
// tab's own set-up comes along.
TEST_F(GamePlayTest, AStyleSoonAfterATabSwitchChangesOnlyItsOwnFamily) {
  struct Style {
    const char* tab;
    const char* button;
    const char* art;  // the style's pictures
    const PaintedFamily& family;
  } styles[] = {{"EyeLiner", "EyeLiner/EyeLinerStyle1", "EyeLiner/1/", kFamilies[2]},
                {"Lashes", "Lashes/LashesStyle0", "LashesMaskara/0/", kFamilies[3]}};
  for (const PaintedFamily& from : kFamilies)
    for (const Style& style : styles) {
      if (&from == &style.family) continue;
      for (double soon : {0.1, 0.2, 0.3}) {
        SCOPED_TRACE(std::string(from.tab) + " -> " + style.tab + " style after " + std::to_string(soon) + " s");
        services::SessionManager::Reset();
        Scenes::LoadScene("GamePlay");
        engine->Frame();
        engine->Frame();
        // The family's tab shown long enough for its set-up, then the switch.
        PlayText(std::string("tap /Canvas/PlayNavigator/Right\ntap /Canvas/ToolBar/Tab") + from.tab +
                 "\nwait 0.6\ntap /Canvas/ToolBar/Tab" + style.tab + "\n");
        engine->RunFor(soon - 2.0 / 60);  // the tap itself takes two frames
        auto* c = makeover::Character::instance.Get();
        ASSERT_TRUE(c);
        std::vector<Shown> before;
        for (const PaintedFamily& f : kFamilies)
          for (auto layer : {f.colour, f.mask}) before.push_back(Look((c->*layer).Get()));
        PlayText(std::string("tap /Canvas/ToolBar/") + style.button + "\n");
        auto styled = (c->*style.family.mask)->texture;
        engine->RunFor(1.0);  // the style's tab sets its layer up meanwhile
        size_t i = 0;
        for (const PaintedFamily& f : kFamilies)
          for (auto layer : {f.colour, f.mask}) {
            const bool own = &f == &style.family;
            EXPECT_EQ(Look((c->*layer).Get()) == before[i], !own)
                << f.tab << (layer == f.mask ? " mask" : " colour") << (own ? " unchanged" : " changed");
            ++i;
          }
        EXPECT_EQ((c->*style.family.mask)->texture.get(), styled.get()) << "the set-up wiped the style";
        auto* painter = makeover::Masking::instance.Get();
        ASSERT_TRUE(painter && painter->MaskTexture);
        EXPECT_NE(painter->MaskTexture->name.find(style.art), std::string::npos) << painter->MaskTexture->name;
      }
    }
}
