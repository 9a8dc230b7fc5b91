// The makeover's two popups, on the game's popup template.
#include <string>

#include "FrontendFixture.h"
#include "core/data/DataFile.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"
#include "frontend/GameConstants.h"
#include "services/GenericPopup.h"

using namespace core;
using services::GenericPopup;

// Builds the popup template under a canvas of its own. The popup is reached through the static
// instance and not through the object returned, so every test also relies on the template
// registering itself while it is instantiated. A failed assertion in SetUp keeps the test body
// from running on null references.
class PopupTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    popups = Templates::Instantiate("frontend/Popups", canvas);
    ASSERT_NE(popups, nullptr);
    popup = services::GenericPopup::instance.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->PopUpPanel && popup->PopUpPanel1 && popup->YesButton && popup->okButton);
    engine.Frame();
  }
  SceneObject* popups = nullptr;
  services::GenericPopup* popup = nullptr;
};

// Both popups are shown without an answer in between, so the second call must replace the text and
// both actions of the first.
TEST_F(PopupTest, OnlyTheLatestCallersActionsRunAndASecondPopupNeverTakesOver) {
  int first = 0, second = 0, no = 0;
  popup->ShowPopup(frontend::GameConstants::WatchVideoHeading, frontend::GameConstants::WatchVideoMessage, nullptr,
                   [&] { ++first; }, [&] { ++no; });
  popup->ShowPopup(frontend::GameConstants::InAppHeading, frontend::GameConstants::InAppMessage, nullptr,
                   [&] { ++second; }, nullptr);
  EXPECT_TRUE(popup->PopUpPanel->ActiveInHierarchy());
  EXPECT_EQ(popup->MessageText->text, "Click Yes To Buy This Tool");
  Tap(&popup->YesButton->Object());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The second caller passed no action for No, and the first caller's must not be left behind in
  // its place.
  Tap(&popup->NoButton->Object());
  EXPECT_EQ(no, 0);
  // A second copy (another scene's) leaves the first in place.
  Templates::Instantiate("frontend/Popups", popups->Parent());
  EXPECT_EQ(services::GenericPopup::instance.Get(), popup);
}

// The two popups share one component but have separate panels and texts: the message popup uses
// the fields ending in 1. Repeated messages do not queue up; the last one replaces the others.
TEST_F(PopupTest, MessagePopupClosesOnOkAndIsIndependentOfTheYesNoPopup) {
  for (const char* msg : {"one", "two", "You Dont Have Enough Balance !"})
    popup->ShowMessagePopup("Information", msg);
  EXPECT_EQ(popup->MessageText1->text, "You Dont Have Enough Balance !");
  popup->ShowPopup("Information", "x", nullptr, [] {}, [] {});
  // Hiding the yes/no popup must leave the message panel open; only its own OK button closes it.
  popup->HidePopUp();
  EXPECT_FALSE(popup->PopUpPanel->ActiveSelf());
  EXPECT_TRUE(popup->PopUpPanel1->ActiveInHierarchy());
  Tap(&popup->okButton->Object());
  EXPECT_FALSE(popup->PopUpPanel1->ActiveSelf());
  EXPECT_EQ(popup->HeadingText1->text, "Information");
}

TEST_F(PopupTest, KnownMessagesShowInChineseWhenThatIsTheLanguage) {
  SetLanguage("zh");
  popup->ShowMessagePopup("Information", "You Have Successfully Purchased !");
  EXPECT_EQ(popup->HeadingText1->text, "提示");
  EXPECT_EQ(popup->MessageText1->text, "购买成功！");
  // A message without a known translation is shown as it was given, not left blank.
  popup->ShowMessagePopup("Information", "Something new");
  EXPECT_EQ(popup->MessageText1->text, "Something new");
}
