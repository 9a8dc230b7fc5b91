// Start-up: the scene list and its entries, the consent scene's canvas fit,
// the loading scene's progress, the start panel and the scene entries.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/ScrollView.h"
#include "core/ui/Slider.h"
#include "core/ui/Text.h"
#include "services/BKMusic.h"
#include "frontend/GameScene.h"
#include "frontend/JPrivacyPolicy.h"
#include "frontend/Loading.h"
#include "services/MusicManager.h"
#include "frontend/StartPanel.h"
#include "host/ClientIdeMessage.h"
#include "maker/ConsentScript.h"
#include "shell/MainPanel.h"
#include "support/TestEngine.h"

using namespace core;
using frontend::JPrivacyPolicy;
using frontend::Loading;


TEST_F(FrontendTest, SceneListNamesPositionsAndEntries) {
  struct Row {
    std::string scene, entry;
  };
  const std::vector<Row> rows = {
      {"Consent", "JPrivacyPolicy"}, {"Loading", "Loading"},      {"Menu", "MenuScene"},
      {"GameScene", "GameScene"},    {"GamePlay", "GameManager"}, {"MainScene", "MenuScript"},
      {"LuckyBag", "FDScene"},       {"LuckyBagRain", "FDYScene"},
  };
  const auto& list = Scenes::SceneList();
  ASSERT_EQ(list.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].scene);
    EXPECT_EQ(list[i], rows[i].scene) << "position " << i;
    ASSERT_TRUE(Resources::LoadText("scenes/" + rows[i].scene)) << "no scene file";
    EXPECT_TRUE(FileCarries(("scenes/" + rows[i].scene).c_str(), rows[i].entry)) << "no " << rows[i].entry;
  }
}

TEST(ConsentCanvas, FitsTheScreensOrientation) {
  struct Row {
    Vector2 screen, reference;
    float match;
  };
  for (const Row& r : {Row{{1080, 1920}, {576, 1024}, 0}, Row{{1920, 1080}, {1024, 576}, 1},
                       Row{{1000, 1000}, {576, 1024}, 0}, Row{{1081, 1080}, {1024, 576}, 1}}) {
    support::TestEngine engine;
    CanvasScaler* scaler = SceneObject::Create("Canvas")->AddComponent<CanvasScaler>();
    JPrivacyPolicy::FitCanvas(*scaler, r.screen);
    EXPECT_EQ(scaler->referenceResolution.x, r.reference.x) << r.screen.x << "x" << r.screen.y;
    EXPECT_EQ(scaler->referenceResolution.y, r.reference.y);
    EXPECT_EQ(scaler->matchWidthOrHeight, r.match);
  }
}

TEST(LoadingText, PercentInGeneralFormatAndFullAtNinetyPercent) {
  // Written with to_chars: the same digits on every machine, whatever its locale.
  struct Row {
    float progress;
    const char* text;
    float bar;
  };
  for (const Row& r : {Row{0, "0%", 0}, Row{0.15f, "15%", 0.15f}, Row{0.45f, "45%", 0.45f},
                       Row{0.123f, "12.3%", 0.123f}, Row{0.8125f, "81.25%", 0.8125f}, Row{0.9f, "100%", 1},
                       Row{1, "100%", 1}}) {
    EXPECT_EQ(Loading::PercentText(r.progress), r.text) << r.progress;
    EXPECT_FLOAT_EQ(Loading::BarValue(r.progress), r.bar);
  }
}

// The bar never runs ahead of the load; it steps in 5 %, and reads full at
// the load's 0.9.
TEST(LoadingBar, ShownProgressFollowsTheLoadInSteps) {
  for (auto [progress, bar] : std::vector<std::pair<float, float>>{
           {0, 0}, {0.04f, 0}, {0.05f, 0.05f}, {0.42f, 0.4f}, {0.7342f, 0.7f}, {0.8999f, 0.85f}, {0.9f, 0.9f}, {1, 0.9f}})
    EXPECT_FLOAT_EQ(Loading::ShownProgress(progress), bar) << progress;
}

// At a player's pace (the menu's pictures prepared on workers while the
// loading screen shows): the menu comes as soon as it is ready, but only
// after a frame showed "100%"; the bar never goes back.
TEST_F(FrontendTest, LaunchAtAPlayersPaceShowsTheFullBarBeforeTheMenu) {
  maker::ConsentScript::StoreAnswer(true);
  Scenes::LoadScene(0);
  engine.Frame();
  engine.spreadSceneLoads = true;
  std::vector<float> bars;  // what each frame of the loading screen showed
  for (int i = 0; i < 2000 && Scenes::Active().name != "Menu"; ++i) {
    engine.Frame();
    if (auto* l = SceneObject::FindObjectOfType<Loading>(); l && Scenes::Active().name == "Loading")
      if (Text* text = l->text.Get(); text && l->progressSlider.Get()) {
        bars.push_back(l->progressSlider.Get()->Value());
        if (bars.back() == 1) EXPECT_EQ(text->text, "100%");
      }
  }
  ASSERT_EQ(Scenes::Active().name, "Menu");
  ASSERT_GE(bars.size(), 2u);
  EXPECT_EQ(bars.front(), 0);
  EXPECT_EQ(bars.back(), 1);  // the last frame of the loading screen
  EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
  // Full once, the frame before the menu: it does not wait longer.
  EXPECT_EQ(std::count(bars.begin(), bars.end(), 1.0f), 1);
}

// The launch as the program runs it: consent, loading, then the menu with
// its main panel; the services survive exactly once.
TEST_F(FrontendTest, LaunchPassesConsentAndLoadingToTheMenu) {
  maker::ConsentScript::StoreAnswer(true);  // answered at an earlier start
  Scenes::LoadScene(0);
  std::vector<std::string> seenScenes, percents;
  for (int i = 0; i < 240 && Scenes::Active().name != "Menu"; ++i) {
    engine.Frame();
    if (seenScenes.empty() || seenScenes.back() != Scenes::Active().name) seenScenes.push_back(Scenes::Active().name);
    if (auto* l = SceneObject::FindObjectOfType<Loading>())
      if (Text* t = l->text.Get(); t && (percents.empty() || percents.back() != t->text)) percents.push_back(t->text);
  }
  engine.RunFrames(5);
  EXPECT_EQ(seenScenes, (std::vector<std::string>{"Consent", "Loading", "Menu"}));
  EXPECT_EQ(Scenes::Active().buildIndex, 2);
  // The bar fills with the load to a full "100%" that is on screen before
  // the menu comes.
  EXPECT_EQ(percents, (std::vector<std::string>{"0%", "15%", "30%", "45%", "60%", "75%", "100%"}));
  for (const std::string& p : percents) EXPECT_EQ(p.find('.'), std::string::npos) << p;

  auto sent = Sent();
  for (const char* line : {"onReady|", "ADShowNative|102", "showIconNavtive|0_100", "onReqOperate|1"})
    EXPECT_TRUE(SentContains(sent, line)) << line;
  // Loading finished: 1.5 s after the menu, from a helper that outlived the
  // loading scene, once.
  EXPECT_FALSE(SentContains(sent, "ADShowNative|144"));
  engine.RunFor(2);
  auto later = Sent();
  EXPECT_EQ(std::count(later.begin(), later.end(), "ADShowNative|144"), 1);
  EXPECT_TRUE(SentContains(later, "ADShowNative|106"));
  EXPECT_NE(SceneObject::FindObjectOfType<shell::MainPanel>(), nullptr);

  // Menu's own copies of the services removed themselves.
  EXPECT_EQ(SceneObject::FindObjectsOfType<services::LanguageManager>(true).size(), 1u);
  EXPECT_EQ(SceneObject::FindObjectsOfType<services::MusicManager>(true).size(), 1u);
  EXPECT_EQ(SceneObject::FindObjectsOfType<services::BKMusic>(true).size(), 1u);
  EXPECT_EQ(SceneObject::FindObjectsOfType<host::ClientIdeMessage>(true).size(), 1u);
  EXPECT_EQ(services::MusicManager::instance->Object().OwnerScene(), &Scenes::Survivors());

  // First-run seeding, and the consent was never waited for.
  EXPECT_EQ(Preferences::GetString("version"), "init");
  EXPECT_EQ(Preferences::GetInt("Character0"), 1);
  EXPECT_FALSE(Preferences::HasKey(JPrivacyPolicy::kAgreeKey));
}

// A first start waits on the advertising consent dialog: no advertisement
// placement before OK, then the loading screen as usual.
TEST_F(FrontendTest, FirstStartAsksForConsentBeforeAnyAdvertisement) {
  Scenes::LoadScene(0);
  engine.RunFor(3);
  EXPECT_EQ(Scenes::Active().name, "Consent");
  auto* consent = SceneObject::FindObjectOfType<maker::ConsentScript>();
  ASSERT_NE(consent, nullptr);
  ASSERT_NE(consent->dialog.Get(), nullptr);
  EXPECT_TRUE(consent->dialog->ActiveInHierarchy());
  for (auto& line : Sent()) EXPECT_FALSE(line.starts_with("ADShowNative")) << line;

  Tap(&consent->okButton->Object());
  for (int i = 0; i < 120 && Scenes::Active().name != "Menu"; ++i) engine.Frame();
  EXPECT_EQ(Scenes::Active().name, "Menu");
  EXPECT_TRUE(SentContains(Sent(), "ADShowNative|102"));
  EXPECT_EQ(Preferences::GetInt("showConsent"), 1);
  EXPECT_EQ(Preferences::GetInt("setConsent"), 1);
}

TEST_F(FrontendTest, StartPanelReachesTheMenuInAboutASecondEvenWhileTimeIsFrozen) {
  SceneObject::Create("Entry")->AddComponent<frontend::StartScene>();
  engine.Frame();
  auto* panel = SceneObject::FindObjectOfType<frontend::StartPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->slider.Get(), nullptr);
  EXPECT_EQ(panel->slider->Value(), 0);
  Time::SetTimeScale(0);
  engine.RunFor(0.85, true);
  EXPECT_NE(Scenes::Active().name, "Menu");
  engine.RunFor(0.35, true);
  EXPECT_EQ(Scenes::Active().name, "Menu");
  auto sent = Sent();
  EXPECT_TRUE(SentContains(sent, "ADShowNative|102"));
  EXPECT_TRUE(SentContains(sent, "ADShowNative|144"));
  engine.RunFor(1, true);  // the hide fades out on real time, then the panel goes
  EXPECT_EQ(SceneObject::FindObjectOfType<frontend::StartPanel>(true), nullptr);
}

TEST_F(FrontendTest, PolicyViewerOpensScrolledToTheTopWithTheHostsText) {
  ASSERT_TRUE(SceneFiles::Build("Consent", Scenes::Active()));
  // Keep the consent scene on screen: its start would move on at once.
  SceneObject::FindObjectOfType<JPrivacyPolicy>()->SetEnabled(false);
  auto* viewer = SceneObject::FindObjectOfType<frontend::JPPDetails>();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(viewer->View && viewer->contetText && viewer->scrollView);
  engine.Frame();
  viewer->contetText->SetText("old");
  viewer->scrollView->SetVerticalNormalizedPosition(0);

  viewer->show();
  EXPECT_TRUE(SentContains(Sent(), "YinSiZhengCeVal|"));
  EXPECT_FALSE(viewer->View->ActiveSelf());
  Host("callYSVal", "-1");
  EXPECT_TRUE(viewer->View->ActiveInHierarchy());
  EXPECT_EQ(viewer->contetText->text, "old");
  EXPECT_FLOAT_EQ(viewer->scrollView->NormalizedPosition().y, 1);

  viewer->hide();
  EXPECT_FALSE(viewer->View->ActiveSelf());
  viewer->show();
  Host("callYSVal", "Our policy");
  EXPECT_EQ(viewer->contetText->text, "Our policy");
  EXPECT_TRUE(viewer->View->ActiveSelf());
}

TEST_F(FrontendTest, ConsentActionsStoreAgreementAndCallTheHost) {
  ASSERT_TRUE(SceneFiles::Build("Consent", Scenes::Active()));
  auto* consent = SceneObject::FindObjectOfType<JPrivacyPolicy>();
  consent->SetEnabled(false);
  consent->showPP();
  EXPECT_TRUE(PassGate());
  consent->onExit();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"onReady|", "YinSiZhengCe|", "ADShowQuit|"}));
  consent->onEnter();
  EXPECT_EQ(Preferences::GetString(JPrivacyPolicy::kAgreeKey), "Agreed");
  engine.Frame();
  EXPECT_EQ(Scenes::Active().name, "Loading");
}

TEST_F(FrontendTest, LevelSceneWaitsOneSecondOfGameTimeBeforeTellingTheHost) {
  Time::SetTimeScale(0);
  SceneObject::Create("Entry")->AddComponent<frontend::GameScene>();
  engine.RunFor(2, true);
  EXPECT_FALSE(SentContains(Sent(), "onReqOperate|2"));
  Time::SetTimeScale(1);
  engine.RunFor(0.9);
  EXPECT_FALSE(SentContains(Sent(), "onReqOperate|2"));
  engine.RunFor(0.2);
  EXPECT_TRUE(SentContains(Sent(), "onReqOperate|2"));
}
