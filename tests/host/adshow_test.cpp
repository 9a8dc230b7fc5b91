// Placements, service requests, notices in the current language, the exit
// decision and the channel-driven buttons.
#include "HostFixture.h"
#include "host/AdButtons.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"

using host::AdShow;

namespace {

// Calls the AdShow operations and the ad components and compares the commands that reach the
// recording host. Sent() gives those commands as "command|text" and empties the record, so a test
// that makes a receiver calls it once after set-up, which keeps start-up commands out of later
// checks. The channel answers through Host(), which delivers one message and runs one frame.
// Outside pages are held by the fixture's guard until PassGate() runs them.
class AdShowTest : public HostFixture {};

TEST_F(AdShowTest, PlacementsAndServiceRequests) {
  struct Case {
    void (*op)();
    std::vector<std::string> sent;
  };
  std::vector<Case> cases = {
      {AdShow::AdCom, {"ADShowNative|101"}},
      {AdShow::AdLoad, {"ADShowNative|102"}},
      {AdShow::AdWin, {"TestADShowNative|103"}},
      {AdShow::AdLost, {"TestADShowNative|104"}},
      {AdShow::AdLevelChoose, {"ADShowNative|105"}},
      {AdShow::AdHome, {"ADShowNative|106"}},
      {AdShow::AdOther, {"ADShowNative|107"}},
      {AdShow::AdInGame, {"ADShowNative|108"}},
      {AdShow::AdInGamePause, {"ADShowNative|109"}},
      {AdShow::AdStartToGame, {"ADShowNative|110"}},
      {AdShow::AdLoadEnd, {"ADShowNative|144"}},
      {AdShow::AdPause, {"ADShowNative|101", "TestADInterstitial|"}},
      {AdShow::AdQuit, {"ADShowQuit|"}},
      {AdShow::AdLogout, {"onLogout|"}},
  };
  // Sent() drains the record, so each case sees its own commands alone. A false PassGate() shows
  // that the operation never went through the outside guard.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    cases[i].op();
    EXPECT_EQ(Sent(), cases[i].sent);
    EXPECT_FALSE(PassGate()) << "not an outside page";
  }
  // Pages outside the game wait for the grown-up gate, then go unchanged.
  for (const Case& c : std::vector<Case>{{AdShow::AdYscl, {"YinSiZhengCe|"}}, {AdShow::AdMore, {"ADShowMoreExciting|"}}}) {
    // The call only parks an action in heldOutside, so nothing is sent yet. PassGate() runs that
    // action, and the command then appears without a "Test" prefix.
    c.op();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(PassGate());
    EXPECT_EQ(Sent(), c.sent);
  }
}

TEST_F(AdShowTest, NoticesFollowTheCurrentLanguage) {
  const char* ch = "恭喜成功领取500金币!";
  const char* en = "Congratulations on successfully get 500 coins!";
  struct Case {
    std::function<int()> reader;
    const char* expected;
  };
  // Of these readers only the value 1 selects the Chinese text. No reader, 0 and the unknown value
  // 7 all fall back to English.
  std::vector<Case> cases = {{nullptr, en}, {[] { return 1; }, ch}, {[] { return 0; }, en}, {[] { return 7; }, en}};
  for (auto& c : cases) {
    host::SetLanguageReader(c.reader);
    AdShow::AdAlert(ch, en);
    EXPECT_EQ(Sent(), std::vector<std::string>{std::string("ADShowAlert|") + c.expected});
    // AdFanYi picks the text by the same rule as the notice but only returns it, so the record
    // stays empty afterwards.
    EXPECT_EQ(AdShow::AdFanYi(ch, en), c.expected);
    EXPECT_TRUE(Sent().empty());
  }
}

TEST_F(AdShowTest, QuitFromRunsTheGamesExitOnlyWhenTheChannelWantsIt) {
  MakeReceiver();
  Sent();
  int ownExit = 0;
  // Each call sends onChannelInfo and decides when the answer comes. The first answer has showExit
  // false, so ADShowQuit goes to the host and ownExit stays 0; the second has it true, so the
  // game's own exit runs and ownExit becomes 1.
  AdShow::AdQuitFrom([&] { ++ownExit; });
  Host("callChannel", R"({"showExit":false})");
  AdShow::AdQuitFrom([&] { ++ownExit; });
  Host("callChannel", R"({"showExit":true})");
  EXPECT_EQ(ownExit, 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"onChannelInfo|", "ADShowQuit|", "onChannelInfo|"}));
}

TEST_F(AdShowTest, DayDiffCountsCalendarDays) {
  struct Case {
    core::LocalDateTime start, end;
    int days;
  };
  // Dates are compared, not elapsed hours: 23:59 to 00:01 is two minutes but gives 1, and a whole
  // day from 00:00:00 to 23:59:59 gives 0. An end before the start gives a negative count.
  std::vector<Case> cases = {
      {{2024, 3, 9, 23, 59, 0}, {2024, 3, 10, 0, 1, 0}, 1},
      {{2024, 3, 10, 0, 0, 0}, {2024, 3, 10, 23, 59, 59}, 0},
      {{2024, 3, 10, 12, 0, 0}, {2024, 3, 3, 12, 0, 0}, -7},
      {{2024, 2, 28, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}, 2},  // leap year
      {{2023, 12, 31, 0, 0, 0}, {2024, 1, 1, 0, 0, 0}, 1},
  };
  for (auto& c : cases) EXPECT_EQ(AdShow::AdDayDiff(c.start, c.end), c.days);
}

TEST_F(AdShowTest, IconsFollowEveryAnswerButHiddenOnesStayHidden) {
  MakeReceiver();
  auto* a = core::SceneObject::Create("IconA")->AddComponent<host::AdShowIcon>();
  auto* b = core::SceneObject::Create("IconB")->AddComponent<host::AdShowIcon>();
  auto* side = core::SceneObject::Create("Side")->AddComponent<host::AdShowSideBar>();
  core::SceneObject::Create("NoBtn")->AddComponent<host::AdShowNotBtnView>();
  Sent();
  engine.Frame();  // they start
  EXPECT_EQ(Sent(), (std::vector<std::string>{"onChannelInfo|", "onChannelInfo|", "onChannelInfo|",
                                              "showIconNavtive|0_100"}));
  // One message hides both icons, although a message answers just one of the waiting requests.
  Host("callChannel", R"({"showAdIcon":false,"showSideCard":true})");
  EXPECT_FALSE(a->Object().ActiveSelf());
  EXPECT_FALSE(b->Object().ActiveSelf());
  Host("callChannel", R"({"showAdIcon":true,"showSideCard":true})");
  EXPECT_FALSE(a->Object().ActiveSelf());  // no active icon was left to show
  // Three requests were queued and each message answers one, so the side bar's has been answered
  // by now whatever its place in the queue. The first two messages keep showSideCard true so that
  // an earlier answer would not hide it.
  Host("callChannel", R"({"showSideCard":false})");
  EXPECT_FALSE(side->Object().ActiveSelf());
}

TEST_F(AdShowTest, ServiceViewFollowsTheChannelAndLanguage) {
  MakeReceiver();
  host::SetLanguageReader([] { return 1; });
  // Created inactive, so the button and text references are filled in before the view wakes.
  auto* root = core::SceneObject::Create("Service", nullptr, false);
  auto* v = root->AddComponent<host::AdShowView>();
  auto button = [&](const char* name) { return core::SceneObject::Create(name, root)->AddComponent<core::Button>(); };
  v->policyButton.Reset(button("Policy"));
  v->moreButton.Reset(button("More"));
  v->resButton.Reset(button("Logout"));
  v->emailText.Reset(core::SceneObject::Create("Mail", root)->AddComponent<core::Text>());
  root->SetActive(true);
  engine.Frame();
  // moreGames is absent and so counts as false, which hides the More button. The mail label has
  // its Chinese form because the reader returns 1.
  Host("callChannel", R"({"mail":"help@x.cn","ysclBtn":true,"showLogout":true,"showMail":true})");
  EXPECT_TRUE(v->policyButton->Object().ActiveSelf());
  EXPECT_FALSE(v->moreButton->Object().ActiveSelf());
  EXPECT_TRUE(v->resButton->Object().ActiveSelf());
  EXPECT_EQ(v->emailText->text, "客服邮箱:help@x.cn");
  // Drops the start-up commands, leaving only what the button press sends.
  Sent();
  v->policyButton->Press();
  EXPECT_TRUE(PassGate());
  EXPECT_EQ(Sent(), std::vector<std::string>{"YinSiZhengCe|"});
}

}  // namespace
