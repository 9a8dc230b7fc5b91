// The seven-day sign-in panel over a calendar the test turns, its stored
// dates, and the self-contained sign-in view.
#include "PrizesFixture.h"
#include "core/time/Calendar.h"
#include "core/util/Json.h"
#include "shell/SignDate.h"
#include "shell/SignPanel.h"
#include "shell/SignViewInfo.h"

namespace {

using namespace shell;

class Sign : public PrizesFixture {
 protected:
  SignPanel* OpenSign() { return Open<SignPanel>(); }
  void CloseSign() { Close<SignPanel>(); }
  static int Record(int i) { return core::Preferences::GetInt(SignPanel::RecordKey(i), -1); }
  static int SignCount() { return core::Preferences::GetInt("checkDayCount", -1); }
  static std::string FirstDay() { return core::Preferences::GetString("checkDay", "<none>"); }
  // Which of the day's children 3 (not reachable), 4 (today), 5 (signed),
  // 6 (make-up) show, as "3456" with '-' for hidden ones.
  static std::string Marks(SignPanel* p, int day) {
    core::SceneObject* b = p->checkInButtons[static_cast<size_t>(day)].Get();
    std::string s;
    for (size_t c = 3; c <= 6; ++c) s += Shown(b->Child(c)) ? static_cast<char>('0' + c) : '-';
    return s;
  }
};

// Seven consecutive days: each sign-in credits its day's coins once; the day
// after a full calendar starts a new one.
TEST_F(Sign, ConsecutiveWeekThenANewCalendar) {
  const int totals[7] = {200, 600, 1200, 1900, 2800, 3800, 8800};
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE("day index " + std::to_string(d));
    SignPanel* p = OpenSign();
    EXPECT_EQ(p->diffDay, d);
    EXPECT_EQ(Marks(p, d), "-4--");  // today's marker
    if (d < 6) {
      EXPECT_EQ(Marks(p, d + 1), "3---");  // not reachable yet
    }
    p->Sign(1);                      // whichever button: today is signed
    EXPECT_EQ(bm().Coins(), totals[d]);
    EXPECT_EQ(core::Preferences::GetInt("ZoripCoins"), totals[d]);
    EXPECT_EQ(Record(d), SignPanel::kSigned);
    EXPECT_EQ(SignCount(), d + 1);
    EXPECT_EQ(FirstDay(), "2024-12-17");
    EXPECT_EQ(Marks(p, d), "--5-");
    std::string n = std::to_string(p->DayCoins(d));
    EXPECT_EQ(Notices(Sent()), std::vector<std::string>{"Congratulations on signing get " + n + " coin rewards!"});

    // A second press on the same day changes nothing.
    p->Sign(d + 1);
    EXPECT_EQ(bm().Coins(), totals[d]);
    EXPECT_EQ(SignCount(), d + 1);
    EXPECT_EQ(Notices(Sent()), d == 0 ? std::vector<std::string>{"Signed in!"} : std::vector<std::string>{});
    CloseSign();
    NextDays(1);
  }

  // 2024-12-24: the calendar of the 17th is over.
  SignPanel* p = OpenSign();
  EXPECT_EQ(p->diffDay, 0);
  EXPECT_EQ(SignCount(), 0);
  EXPECT_EQ(FirstDay(), "");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Record(i), SignPanel::kOpen) << i;
  EXPECT_EQ(Marks(p, 0), "-4--");
  p->Sign(4);
  EXPECT_EQ(bm().Coins(), 8800 + 200);
  EXPECT_EQ(FirstDay(), "2024-12-24");
  EXPECT_EQ(SignCount(), 1);
}

TEST_F(Sign, MissedDaysAreMadeUpByVideoOnce) {
  OpenSign()->Sign(1);
  CloseSign();
  NextDays(3);  // the fourth calendar day
  bm().Coins(0);
  SignPanel* p = OpenSign();
  EXPECT_EQ(p->diffDay, 3);
  EXPECT_EQ(p->checkInRecords, (std::vector<int>{2, 0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(Marks(p, 1), "---6");  // missed: the make-up control
  EXPECT_EQ(Marks(p, 2), "---6");
  EXPECT_EQ(Marks(p, 3), "-4--");
  p->Sign(7);
  EXPECT_EQ(bm().Coins(), 700);
  Sent();

  // Only a missed day can be made up.
  p->BuSign(1);
  p->BuSign(6);
  p->BuSign(0);
  p->BuSign(9);
  EXPECT_TRUE(Sent().empty());

  services::LanguageManager::mLanguage = services::Language::Chinese;
  p->BuSign(2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TestADShowVideo|sign"});
  Host("callFail", "closed");
  EXPECT_EQ(Notices(Sent()), std::vector<std::string>{"观看完整视频才能补签成功!"});
  EXPECT_EQ(bm().Coins(), 700);
  EXPECT_EQ(Record(1), SignPanel::kOpen);

  p->BuSign(2);
  Host("callMsg", "sign");
  Host("callMsg", "sign");  // a second answer finds nothing waiting
  EXPECT_EQ(bm().Coins(), 1100);
  EXPECT_EQ(Record(1), SignPanel::kSigned);
  EXPECT_EQ(SignCount(), 2);  // make-ups are not counted
  EXPECT_EQ(Marks(p, 1), "--5-");
  auto sent = Sent();
  EXPECT_EQ(Count(sent, "TestADShowVideo|sign"), 1u);
  EXPECT_EQ(Notices(sent), std::vector<std::string>{"恭喜签到获得 400 金币奖励!"});
  // Future days were never stored as not reachable.
  for (int i = 4; i < 7; ++i) EXPECT_EQ(Record(i), SignPanel::kOpen);
}

TEST_F(Sign, AMakeUpAnsweredAfterThePanelClosedStillCounts) {
  OpenSign()->Sign(1);
  CloseSign();
  NextDays(2);
  OpenSign()->BuSign(2);
  CloseSign();
  EXPECT_FALSE(ui().GetPanel<SignPanel>());
  Host("callMsg", "sign");
  EXPECT_EQ(bm().Coins(), 600);
  EXPECT_EQ(Record(1), SignPanel::kSigned);
  // Reopened, the day shows as signed and cannot be made up again.
  SignPanel* p = OpenSign();
  EXPECT_EQ(Marks(p, 1), "--5-");
  p->BuSign(2);
  EXPECT_TRUE(Sent().empty());
}

// Opened long after day 1, the old week stays with its signed marks and its
// make-up days until the player starts a new week; a make-up answered after
// that is paid without marking the new week.
TEST_F(Sign, AWeekThatIsOverKeepsItsDaysUntilANewWeekStarts) {
  SignPanel* p = OpenSign();
  p->Sign(1);
  CloseSign();
  NextDays(2);
  OpenSign()->Sign(1);  // day 3
  CloseSign();
  NextDays(6);  // day 9
  bm().Coins(0);
  p = OpenSign();
  EXPECT_TRUE(p->WeekOver());
  EXPECT_EQ(SignCount(), 2);
  EXPECT_EQ(FirstDay(), "2024-12-17");
  EXPECT_EQ(p->checkInRecords, (std::vector<int>{2, 0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(Marks(p, 0), "--5-");
  EXPECT_EQ(Marks(p, 1), "---6");
  EXPECT_EQ(Marks(p, 6), "---6");
  EXPECT_TRUE(Shown(p->newWeekBtn));
  EXPECT_FALSE(Shown(p->newWeekHides.Get()));
  p->Sign(4);  // a day card: nothing is thrown away
  EXPECT_EQ(Record(0), SignPanel::kSigned);
  EXPECT_EQ(bm().Coins(), 0);

  p->BuSign(7);
  Host("callMsg", "sign");
  EXPECT_EQ(bm().Coins(), 5000);
  EXPECT_EQ(Marks(p, 6), "--5-");
  EXPECT_TRUE(p->WeekOver());

  // A make-up still waiting when the new week starts.
  p->BuSign(2);
  Tap(p->newWeekBtn);
  EXPECT_FALSE(p->WeekOver());
  EXPECT_EQ(p->diffDay, 0);
  EXPECT_EQ(bm().Coins(), 5200);
  EXPECT_EQ(FirstDay(), "2024-12-25");
  EXPECT_EQ(SignCount(), 1);
  EXPECT_EQ(p->checkInRecords, (std::vector<int>{2, 1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(Shown(p->newWeekBtn));
  EXPECT_TRUE(Shown(p->newWeekHides.Get()));
  Host("callMsg", "sign");
  EXPECT_EQ(bm().Coins(), 5600);
  EXPECT_EQ(Record(1), SignPanel::kOpen);
  CloseSign();

  // A week signed on all seven days makes way at once.
  for (int i = 0; i < 7; ++i) core::Preferences::SetInt(SignPanel::RecordKey(i), SignPanel::kSigned);
  NextDays(8);
  p = OpenSign();
  EXPECT_FALSE(p->WeekOver());
  EXPECT_EQ(SignCount(), 0);
  EXPECT_EQ(Marks(p, 0), "-4--");
}

// Day 1 stored by earlier versions in the device's short date form is read
// back in every culture; a text that is no date resets the calendar only.
TEST_F(Sign, StoredFirstDayInOtherFormsAndBroken) {
  struct Case {
    const char* stored;
    int diffDay;  // -1: unreadable
    const char* rewritten;
  };
  const Case cases[] = {
      {"2024-12-17", 2, "2024-12-17"},  {"12/17/2024", 2, "2024-12-17"}, {"2024/12/17", 2, "2024-12-17"},
      {"17.12.2024", 2, "2024-12-17"},  {"17/12/2024", 2, "2024-12-17"}, {"2024年12月17日", 2, "2024-12-17"},
      {"2024-12-10", 7, "2024-12-10"},  // the seven days are over: the week stays for its make-ups
      {"garbage", -1, ""},              {"", -1, ""},
      {"2024-02-30", -1, ""},           {"12/17/24", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetDay(2024, 12, 19);
    core::Preferences::SetInt("checkDayCount", 2);
    core::Preferences::SetString("checkDay", c.stored);
    core::Preferences::SetInt(SignPanel::RecordKey(0), 2);
    core::Preferences::SetInt(SignPanel::RecordKey(1), 2);
    bm().Coins(1234);
    SignPanel* p = OpenSign();
    EXPECT_EQ(bm().Coins(), 1234);  // never the coins
    EXPECT_EQ(core::Preferences::GetInt("ZoripCoins"), 1234);
    if (c.diffDay > 0) {
      EXPECT_EQ(p->diffDay, c.diffDay);
      EXPECT_EQ(FirstDay(), c.rewritten);
      EXPECT_EQ(SignCount(), 2);
      EXPECT_EQ(Record(0), SignPanel::kSigned);
    } else {
      EXPECT_EQ(p->diffDay, 0);
      EXPECT_EQ(SignCount(), 0);
      EXPECT_EQ(FirstDay(), "");
      EXPECT_EQ(Record(0), SignPanel::kOpen);
      EXPECT_EQ(Marks(p, 0), "-4--");
    }
    CloseSign();
  }
}

TEST(SignDate, ParsesTheOneFormAndOlderCultureForms) {
  struct Case {
    const char* text;
    const char* date;  // nullptr: not a date
  };
  const Case cases[] = {
      {"2024-12-17", "2024-12-17"}, {" 2024-1-5 ", "2024-01-05"}, {"2024/12/17", "2024-12-17"},
      {"2024.12.17", "2024-12-17"}, {"12/17/2024", "2024-12-17"}, {"1/5/2024", "2024-01-05"},
      {"17/12/2024", "2024-12-17"}, {"5.1.2024", "2024-01-05"},   {"2024年1月5日", "2024-01-05"},
      {"2024-02-29", "2024-02-29"}, {"2023-02-29", nullptr},      {"2024-13-01", nullptr},
      {"2024-12", nullptr},         {"2024-12-17-1", nullptr},    {"2024-12/17", nullptr},
      {"17/12/24", nullptr},        {"-2024-12-17", nullptr},     {"2024-12-17-", nullptr},
      {"12345-1-1", nullptr},       {"abc", nullptr},             {"", nullptr},
  };
  for (const Case& c : cases) {
    auto d = SignDate::Parse(c.text);
    if (c.date) {
      ASSERT_TRUE(d) << c.text;
      EXPECT_EQ(SignDate::Text(*d), c.date) << c.text;
    } else {
      EXPECT_FALSE(d) << c.text << " read as " << SignDate::Text(*d);
    }
  }
  EXPECT_TRUE(SignDate::ParseExact("2024-12-17"));
  EXPECT_FALSE(SignDate::ParseExact("2024-1-17"));
  EXPECT_FALSE(SignDate::ParseExact("12/17/2024"));
  auto d = *SignDate::Parse("2024-12-30");
  EXPECT_EQ(SignDate::Text(core::Calendar::AddDays(d, 3)), "2025-01-02");
  EXPECT_EQ(core::Calendar::DaysBetween(d, *SignDate::Parse("2025-03-01")), 61);
}

// ---- the sign-in view --------------------------------------------------------

class SignView : public PrizesFixture {
 protected:
  SignViewInfo* Build() {
    std::string error;
    core::SceneObject* obj = core::Templates::Instantiate("UI/SignViewInfo", ui().CanvasTrans(), &error);
    EXPECT_NE(obj, nullptr) << error;
    if (!obj) return nullptr;
    auto* view = obj->GetComponent<SignViewInfo>();
    view->m_Action.Subscribe(*view, [this](int day, bool today) { ticks.emplace_back(day, today); });
    Frames(1);
    return view;
  }
  static std::string Stored() { return core::Preferences::GetString("SignInArr", "<none>"); }
  static std::string Week(const char* first, int ticked) {
    auto d = *SignDate::Parse(first);
    Serialization<SignInDate> w;
    for (int i = 0; i < 7; ++i) w.target.push_back({SignDate::Text(core::Calendar::AddDays(d, i)), i < ticked});
    return core::ToJsonText(w);
  }
  // A week whose first date is not in the stored form.
  static std::string BadDate() {
    std::string w = Week("2024-12-14", 1);
    return w.replace(w.find("2024-12-14"), 10, "14/12/2024");
  }
  static bool Clickable(SignViewInfo* v, int i) {
    SignInItem* item = v->items[static_cast<size_t>(i)].Get();
    return item && item->isClick() && item->Object().GetComponent<core::Button>()->interactable;
  }
  std::vector<std::pair<int, bool>> ticks;
};

TEST_F(SignView, FirstStartStoresAWeekAndTicksToday) {
  SignViewInfo* v = Build();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Stored(),
            "{\"target\":[{\"dateVal\":\"2024-12-17\",\"sign\":false},{\"dateVal\":\"2024-12-18\",\"sign\":false},"
            "{\"dateVal\":\"2024-12-19\",\"sign\":false},{\"dateVal\":\"2024-12-20\",\"sign\":false},"
            "{\"dateVal\":\"2024-12-21\",\"sign\":false},{\"dateVal\":\"2024-12-22\",\"sign\":false},"
            "{\"dateVal\":\"2024-12-23\",\"sign\":false}]}");
  ASSERT_EQ(v->items.size(), 7u);
  EXPECT_EQ(v->items[6]->Object().Parent(), v->FinalGroup.Get());
  EXPECT_EQ(v->items[0]->ItemText->text, "Day 1");
  EXPECT_TRUE(Clickable(v, 0));
  EXPECT_TRUE(v->items[0]->isNow());
  for (int i = 1; i < 7; ++i) EXPECT_FALSE(Clickable(v, i)) << i;

  v->items[0]->Object().GetComponent<core::Button>()->Press();
  v->items[0]->Object().GetComponent<core::Button>()->Press();  // already ticked
  EXPECT_EQ(ticks, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_TRUE(v->items[0]->isSignIn());
  EXPECT_EQ(Stored(), Week("2024-12-17", 1));
  EXPECT_EQ(bm().Coins(), 0);  // the view credits nothing
}

TEST_F(SignView, LaterDaysMissedDaysAndANewWeek) {
  struct Case {
    const char* name;
    std::string stored;
    const char* firstAfter;  // first stored date once the view started
    int ticked;              // ticked days stored once the view started
    int clickableUpTo;       // items 0..n are clickable when not ticked
  };
  const Case cases[] = {
      {"week of the 14th, two ticked", Week("2024-12-14", 2), "2024-12-14", 2, 3},
      {"full week ended yesterday", Week("2024-12-10", 7), "2024-12-17", 0, 0},
      {"full week ending today stays", Week("2024-12-11", 7), "2024-12-11", 7, 6},
      {"old unfinished week stays", Week("2024-11-01", 3), "2024-11-01", 3, 6},
      {"broken text", "{\"target\":[{\"dateVal\":", "2024-12-17", 0, 0},
      {"wrong types", "{\"target\":[{\"dateVal\":1,\"sign\":\"yes\"}]}", "2024-12-17", 0, 0},
      {"short list", "{\"target\":[{\"dateVal\":\"2024-12-17\",\"sign\":true}]}", "2024-12-17", 0, 0},
      {"bad date", BadDate(), "2024-12-17", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::Preferences::SetString("SignInArr", c.stored);
    bm().Coins(77);
    SignViewInfo* v = Build();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Stored(), Week(c.firstAfter, c.ticked));
    EXPECT_EQ(bm().Coins(), 77);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(Clickable(v, i), i <= c.clickableUpTo && i >= c.ticked) << "item " << i;
    core::SceneObject::Destroy(&v->Object());
    Frames(1);
  }
}

TEST_F(SignView, AMissedDayTicksAsMadeUp) {
  core::Preferences::SetString("SignInArr", Week("2024-12-15", 1));
  SignViewInfo* v = Build();
  v->items[1]->Object().GetComponent<core::Button>()->Press();
  v->items[2]->Object().GetComponent<core::Button>()->Press();
  EXPECT_EQ(ticks, (std::vector<std::pair<int, bool>>{{2, false}, {3, true}}));
  EXPECT_EQ(Stored(), Week("2024-12-15", 3));
}

}  // namespace
