// The consent dialog and the maker's utility calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/platform/Device.h"
#include "core/render/Sprite.h"
#include "core/scene/SceneObject.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "host/AdMediation.h"
#include "host/HostApp.h"
#include "maker/ConsentScript.h"
#include "maker/ConsoliVelmUtills.h"
#include "support/TestEngine.h"

using maker::ConsentScript;
using maker::ConsoliVelmUtills;

namespace {

class MakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(MAKEOVER_BINARY_DIR) / "test_maker_files" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A prefs.json left by an earlier run would carry a stored answer, and the consent dialog
    // would not open on a supposed first start.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    core::DataFolder::SetOverride(dir);
    core::Preferences::Open(dir / "prefs.json");
    auto r = std::make_unique<host::RecordingHost>();
    rec = r.get();
    previousHost_ = host::InstallHost(std::move(r));
    auto m = std::make_unique<host::StandInMediation>();
    ads = m.get();
    previousAds_ = host::AdMediation::Install(std::move(m));
    // The lambda holds this, so TearDown must take it out again before the fixture and its opened
    // list are destroyed.
    core::Device::SetUrlOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
  }
  void TearDown() override {
    core::Device::SetUrlOpener(nullptr);
    host::AdMediation::Install(std::move(previousAds_));
    host::InstallHost(std::move(previousHost_));
    core::DataFolder::SetOverride({});
  }

  // A consent scene as the data file would build it: dialog with three
  // pictures that are buttons, five artwork sets of distinct sizes.
  ConsentScript* MakeConsent(int brand) {
    // Built inactive so that the links, images and sprites below are all in place before
    // SetActive(true) and the frame that runs Start.
    auto* root = core::SceneObject::Create("Consent", nullptr, false);
    auto* dialog = core::SceneObject::Create("Dialog", root);
    auto picture = [&](const char* name) {
      auto* o = core::SceneObject::Create(name, dialog);
      o->AddComponent<core::Button>();
      return o->AddComponent<core::Image>();
    };
    auto* c = root->AddComponent<ConsentScript>();
    c->selectedBrand = brand;
    c->privacyPolicyLink = {"https://example.com/p0", "https://example.com/p1", "https://example.com/p2"};
    c->dialog.Reset(dialog);
    c->bg.Reset(picture("Bg"));
    c->okButton.Reset(picture("Ok"));
    c->privacyButton.Reset(picture("Privacy"));
    int size = 12;  // never the default 100
    // Sizes run 12, 22, 32 and so on to 152 over the fifteen sprites, so a width tells which one
    // was used: groupOneBg is 12 wide, groupTwoBg 42, label5Bg 102.
    for (auto* set : {&c->groupOneBg, &c->groupOneOk, &c->groupOnePrivacy, &c->groupTwoBg, &c->groupTwoOk,
                      &c->groupTwoPrivacy, &c->label0Bg, &c->label0Ok, &c->label0Privacy, &c->label5Bg, &c->label5Ok,
                      &c->label5Privacy, &c->label7Bg, &c->label7Ok, &c->label7Privacy}) {
      *set = core::Sprite::Create(std::make_shared<core::Texture2D>(size, size));
      size += 10;
    }
    root->SetActive(true);
    engine.Frame();  // Start
    return c;
  }
  // Leaves the game and comes back: the store is read again from its file.
  ConsentScript* Restart(int brand = 1) {
    core::SceneObject::Destroy(core::SceneObject::Find("Consent", true));
    engine.Frame();
    core::Preferences::Open(dir / "prefs.json");
    ads->started = false;
    return MakeConsent(brand);
  }

  support::TestEngine engine;
  std::filesystem::path dir;
  host::RecordingHost* rec = nullptr;
  host::StandInMediation* ads = nullptr;
  std::vector<std::string> opened;

 private:
  std::unique_ptr<host::HostApp> previousHost_;
  std::unique_ptr<host::AdMediation> previousAds_;
};

TEST_F(MakerTest, FirstStartShowsTheDialogAndStartsNothing) {
  auto* c = MakeConsent(1);
  EXPECT_TRUE(c->dialog->ActiveSelf());
  EXPECT_FALSE(ads->started);
  // True here means that the question is still open, while the stored integer of the same name
  // reads 1 once OK was pressed, so the two must not be mixed up.
  EXPECT_TRUE(ConsentScript::showConsent());
  EXPECT_FALSE(ConsentScript::getuserconsent());
}

TEST_F(MakerTest, OkGivesConsentForGood) {
  auto* c = MakeConsent(1);
  c->okButton->Object().GetComponent<core::Button>()->Press();
  EXPECT_FALSE(c->dialog->ActiveSelf());
  EXPECT_TRUE(ads->started);
  EXPECT_TRUE(ads->consent);
  // Only prefs.json carries the answer across, so the checks that follow prove that OK saved it
  // and that a stored yes starts the ads without asking.
  c = Restart();
  EXPECT_EQ(core::Preferences::GetInt("showConsent"), 1);
  EXPECT_EQ(core::Preferences::GetInt("setConsent"), 1);
  EXPECT_FALSE(c->dialog->ActiveSelf());
  EXPECT_TRUE(ads->started);
  EXPECT_TRUE(ads->consent);
}

// Opening the policy counts as an answer, but it takes effect later: the dialog stays and no ads
// start now, while the next start skips the dialog and starts ads with consent false. Label 2
// picks the third link, p2.
TEST_F(MakerTest, PrivacyPolicyAnswersWithoutConsent) {
  auto* c = MakeConsent(2);
  c->privacyButton->Object().GetComponent<core::Button>()->Press();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/p2"});
  EXPECT_TRUE(c->dialog->ActiveSelf());  // stays until OK
  EXPECT_FALSE(ads->started);
  c = Restart();
  EXPECT_FALSE(c->dialog->ActiveSelf());
  EXPECT_TRUE(ads->started);
  EXPECT_FALSE(ads->consent);
  EXPECT_EQ(core::Preferences::GetInt("setConsent"), 0);

  c->ShowConsentDialog();
  EXPECT_TRUE(c->dialog->ActiveSelf());
}

TEST_F(MakerTest, PrivacyPolicyOfAnUnknownLabelChangesNothing) {
  auto* c = MakeConsent(9);  // only three addresses
  // Index 9 lies outside the three links, so no address opens and, unlike a real visit to the
  // policy, the question stays open.
  c->openPrivacyPolicy();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(ConsentScript::showConsent());
}

TEST_F(MakerTest, ArtworkFollowsTheLabel) {
  struct Case {
    int brand;
    // A pointer to member lets one table name the sprite field expected in each new ConsentScript:
    // labels 2, 3 and 6 share group two, and 1, 9 and 10 share group one.
    std::shared_ptr<core::Sprite> ConsentScript::*bg;
    bool nativeSize;
  };
  std::vector<Case> cases = {{0, &ConsentScript::label0Bg, true},   {1, &ConsentScript::groupOneBg, true},
                             {2, &ConsentScript::groupTwoBg, true}, {3, &ConsentScript::groupTwoBg, true},
                             {6, &ConsentScript::groupTwoBg, true}, {5, &ConsentScript::label5Bg, false},
                             {7, &ConsentScript::label7Bg, true},   {9, &ConsentScript::groupOneBg, true},
                             {10, &ConsentScript::groupOneBg, true}};
  for (auto& k : cases) {
    SCOPED_TRACE(k.brand);
    auto* c = MakeConsent(k.brand);
    EXPECT_EQ(c->bg->sprite, (c->*k.bg));
    core::Vector2 size = c->bg->GetTransform().SizeDelta();
    // Width stands in for native size: label 7 ends at 132, its sprite's width, while label 5
    // keeps a width other than its sprite's 102.
    EXPECT_EQ(size.x == (c->*k.bg)->Size().x, k.nativeSize);
    core::SceneObject::Destroy(&c->Object());
    engine.Frame();
  }
}

TEST_F(MakerTest, EscapeUrl) {
  struct Case {
    const char* in;
    const char* out;
  };
  std::vector<Case> cases = {
      {"Issues With: Makeover Platform: Linux", "Issues%20With%3A%20Makeover%20Platform%3A%20Linux"},
      {"a+b", "a%2Bb"},
      {"a & b=c?", "a%20%26%20b%3Dc%3F"},
      {"中 é", "%E4%B8%AD%20%C3%A9"},
      {"safe-_.~09AZaz", "safe-_.~09AZaz"},
      {"", ""},
  };
  // Escaping works on UTF-8 bytes, so 中 becomes three escapes, E4, B8 and AD. A space becomes %20
  // rather than a plus, and a literal plus becomes %2B.
  for (auto& c : cases) EXPECT_EQ(ConsoliVelmUtills::MyEscapeURL(c.in), c.out) << c.in;
}

TEST_F(MakerTest, UtilityCalls) {
  ads->supportEmail = "help@example.com";
  ads->productName = "Makeover";
  ads->rateUsUrl = "https://example.com/rate";
  ConsoliVelmUtills::showExitAd();
  ConsoliVelmUtills::showRewardedVideo();
  ConsoliVelmUtills::hideBanner();
  EXPECT_FALSE(ads->bannerShown);
  ConsoliVelmUtills::showBanner();
  EXPECT_TRUE(ads->bannerShown);
  ConsoliVelmUtills::sendFeedbackEmail();
  ConsoliVelmUtills::openRateApp();
  // Take also empties the recorder, which the last check relies on to see only what came after
  // this point.
  auto cmds = rec->Take();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].className, "com.velm.consolivelmutils.Utills");
  EXPECT_EQ(cmds[0].command, "showExitDialog");
  EXPECT_EQ(cmds[1].command, "showToast");
  EXPECT_EQ(cmds[1].text, "No Video is Availble, Please Try Later.");
  EXPECT_EQ(ads->interstitials, 1);
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "mailto:help@example.com?subject=Issues%20With%3A%20Makeover%20Platform%3A%20" +
                            ConsoliVelmUtills::PlatformName() + "&body=Please%20Type%20Your%20Feedback%20Below",
                        "https://example.com/rate"}));

  // A support address that would add parts to the mail link is not used.
  ads->supportEmail = "a@b.c?cc=x@y.z";
  ConsoliVelmUtills::sendFeedbackEmail();
  EXPECT_EQ(opened.size(), 2u);

  // Without the mediation service: no notice, nothing else either.
  host::AdMediation::Install(nullptr);
  ads = nullptr;
  ConsoliVelmUtills::showRewardedVideo();
  ConsoliVelmUtills::hideBanner();
  EXPECT_TRUE(rec->Take().empty());
}

TEST_F(MakerTest, LogScreenSendsAnEventAndNeverFails) {
  ConsoliVelmUtills::logScreen("MainMenu");
  std::ifstream in(dir / "events.log");
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find("MainMenu"), std::string::npos);
  // Nothing can be created under /proc, so the log has nowhere to go and logScreen must still
  // return normally.
  core::DataFolder::SetOverride("/proc/no/such/folder");
  EXPECT_NO_THROW(ConsoliVelmUtills::logScreen("Lost"));
}

}  // namespace
