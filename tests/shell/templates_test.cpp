// Every panel template builds with its panel, and its texts fit their boxes
// in both languages. With MAKEOVER_SHELL_SHOTS=DIR it also saves a picture
// of every panel in both languages there (for looking at the art).
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ShellFixture.h"
#include "core/platform/SdlPlatform.h"
#include "services/LanguageTextComponent.h"
#include "shell/LoadPanel.h"
#include "shell/MainPanel.h"
#include "shell/MsgPanel.h"
#include "shell/TipsPanel.h"

namespace {

using namespace shell;

// The panels of this folder's templates, with what lies beneath them.
struct Shown {
  const char* panel;
  bool level;  // over the level scene rather than the home screen
};
const Shown kPanels[] = {
    {"MainPanel", false},  {"GetCoinsPanel", false}, {"BrawnPanel", false},  {"SettingPanel", false},
    {"ExitPanel", false},  {"LogoutPanel", false},   {"UnlockPanel", false}, {"TipsPanel", false},
    {"MsgPanel", false},   {"LoadPanel", false},     {"GamePanel", true},    {"PausePanel", true},
    {"WinPanel", true},    {"LostPanel", true},
};

class Templates : public ShellFixture {};

TEST_F(Templates, EveryPanelBuildsWithItsComponentOnTheRoot) {
  for (const Shown& s : kPanels) {
    SCOPED_TRACE(s.panel);
    BasePanel* p = ui().ShowPanel(s.panel);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->TypeName(), s.panel);
    EXPECT_TRUE(p->canvasGroup);
    EXPECT_TRUE(p->panelCanvasGroup);
    EXPECT_TRUE(p->formTransForm);
    Frames(1);
    ui().HidePanel(s.panel);
  }
  Real(0.6);
  for (const Shown& s : kPanels) EXPECT_FALSE(ui().GetPanel(s.panel)) << s.panel;
}

TEST_F(Templates, TextsFitInBothLanguages) {
  for (auto lang : {services::Language::English, services::Language::Chinese}) {
    services::LanguageManager::mLanguage = lang;
    for (const Shown& s : kPanels) {
      SCOPED_TRACE(std::string(s.panel) + (lang == services::Language::Chinese ? " zh" : " en"));
      BasePanel* p = ui().ShowPanel(s.panel);
      ASSERT_TRUE(p);
      Frames(1);
      for (auto* c : p->Object().GetComponentsInChildren<services::LanguageTextComponent>(true)) {
        core::Text* t = c->Object().GetComponent<core::Text>();
        ASSERT_TRUE(t);
        core::Vector2 box = t->GetTransform().RectSize();
        EXPECT_FALSE(t->text.empty()) << c->Object().Path();
        EXPECT_LE(t->PreferredHeight(), box.y + 2) << c->Object().Path() << " \"" << t->text << "\"";
        for (size_t at = 0, end; at <= t->text.size(); at = end + 1) {
          end = t->text.find_first_of(" \n", at);
          if (end == std::string::npos) end = t->text.size();
          core::Text probe;  // one word never wraps: it must fit on its own
          probe.fontSize = t->fontSize;
          probe.text = t->text.substr(at, end - at);
          EXPECT_LE(probe.PreferredWidth(), box.x + 2) << c->Object().Path() << " \"" << probe.text << "\"";
        }
      }
      ui().HidePanel(s.panel);
      Real(0.6);
    }
  }
}

TEST_F(Templates, Pictures) {
  const char* dir = std::getenv("MAKEOVER_SHELL_SHOTS");
  if (!dir || !*dir) GTEST_SKIP() << "set MAKEOVER_SHELL_SHOTS=DIR to save the panel pictures";
  auto platform = core::SdlPlatform::Create({.headless = true, .width = 1080, .height = 1920});
  ASSERT_TRUE(platform);
  core::SdlPlatform* sdl = platform.get();
  engine.SetPlatform(std::move(platform));
  std::filesystem::create_directories(dir);
  // A player some way in: stamina below the top shows the refill timer.
  core::Preferences::SetInt("FirstZoripValue", 1);
  core::Preferences::SetInt("ZoripLevel", 12);
  bm().Coins(1280);
  bm().Brawns(7);
  bm().GetBrawnsTime(BrawnManager::TimeText(clock->now));
  Advance(247);
  for (auto lang : {services::Language::English, services::Language::Chinese}) {
    services::LanguageManager::mLanguage = lang;
    const char* suffix = lang == services::Language::Chinese ? "_zh.png" : "_en.png";
    for (const Shown& s : kPanels) {
      if (s.level && core::Scenes::Active().name != "GameScene") {
        core::Scenes::LoadScene("GameScene");
        Frames(2);
      }
      if (!s.level && std::string(s.panel) != "MainPanel") ui().ShowPanel<MainPanel>();
      BasePanel* p = ui().ShowPanel(s.panel);
      ASSERT_TRUE(p);
      // Every waiting channel request gets its answer, as from the desktop host.
      while (!receiver->ActionCh.empty()) Channel(true);
      if (auto* tips = dynamic_cast<TipsPanel*>(p)) tips->UpdateContext(1, 500, nullptr);
      if (auto* msg = dynamic_cast<MsgPanel*>(p))
        msg->SendMsg(lang == services::Language::Chinese ? "明天再来领取奖励吧!" : "Come back tomorrow for more!", 30);
      if (auto* load = dynamic_cast<LoadPanel*>(p)) {
        load->GoMain(nullptr);
        Real(0.55);  // the bar half full
      } else {
        Real(1.5);
      }
      EXPECT_TRUE(sdl->SaveScreenshot(std::filesystem::path(dir) / (std::string(s.panel) + suffix)));
      for (const Shown& o : kPanels) ui().HidePanel(o.panel);
      Real(0.6);
    }
  }
  sdl->FinishScreenshots();
}

}  // namespace
