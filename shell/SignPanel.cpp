/*
 * Runs the sign-in calendar on top of the preferences store. Init reads the stored week, has
 * SignWeek work out today's index, rebuilds checkInRecords and draws the buttons from it. Sign and
 * BuSign change the records, store them and run Init again, so the buttons follow what is stored.
 * Coins are credited through BrawnManager, for a make-up only after the video callback reports a
 * full view. Since Init rebuilds memory from the store, a change must be stored before Init runs.
 */
#include "shell/SignPanel.h"

#include <algorithm>
#include <memory>

#include "core/store/Preferences.h"
#include "core/time/Time.h"
#include "core/util/Log.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/BrawnManager.h"
#include "shell/CounterView.h"
#include "shell/UIManager.h"

namespace shell {

void SignPanel::Describe(core::TypeBuilder<SignPanel>& t) {
  DescribeBasePanel(t);
  t.Field("closeBtn", &SignPanel::closeBtn);
  t.Field("newWeekBtn", &SignPanel::newWeekBtn);
  t.Field("newWeekHides", &SignPanel::newWeekHides);
  t.Field("checkInButtons", &SignPanel::checkInButtons);
  t.Field("rewardDay", &SignPanel::rewardDay);
  t.Field("dayCoins", &SignPanel::dayCoins);
}

namespace {

// A child that is not there is skipped, so a button can do without the optional make-up control.
void ShowChild(core::SceneObject* button, size_t index, bool on) {
  if (core::SceneObject* c = button->Child(index)) c->SetActive(on);
}

}  // namespace

// Index 0 and anything past 6 take the first entry, as does a day the list is too short for; an
// empty list gives 200. With the default list, index 5 gives 1000 and index 7 gives 200.
int SignPanel::DayCoins(int index) const {
  if (index < 1 || index > 6 || static_cast<size_t>(index) >= dayCoins.size())
    return dayCoins.empty() ? 200 : dayCoins[0];
  return dayCoins[static_cast<size_t>(index)];
}

// Resets the store only. diffDay and checkInRecords keep their old values, so the caller has to
// bring them up to date.
void SignPanel::StartNewCalendar() {
  core::Preferences::SetInt(kCountKey, 0);
  core::Preferences::SetString(kFirstDayKey, "");
  for (int i = 0; i < kDays; ++i) core::Preferences::SetInt(RecordKey(i), kOpen);
  core::Preferences::Save();
}

// Anything other than kSigned counts as not signed, so a missing key and an open day read the
// same.
SignWeek SignPanel::StoredWeek() {
  SignWeek w;
  w.count = core::Preferences::GetInt(kCountKey, 0);
  w.firstDay = core::Preferences::GetString(kFirstDayKey, "");
  for (int i = 0; i < kDays; ++i)
    w.signedDays[static_cast<size_t>(i)] = core::Preferences::GetInt(RecordKey(i), kOpen) == kSigned;
  return w;
}

// Brings diffDay and the store into line with today's date. The week is read once, before any
// write, so the decision rests on the calendar as it was found.
void SignPanel::ReadToday() {
  const SignWeek week = StoredWeek();
  const SignWeek::Today today = week.Find(core::Time::LocalNow(), rewardDay);
  using Kind = SignWeek::Today::Kind;
  if (today.kind == Kind::NotStarted) return;  // today keeps its place: day 1 of the week to come
  if (!today.rewrittenFirstDay.empty()) {
    // An older culture's form: keep the date, in the one form.
    core::Preferences::SetString(kFirstDayKey, today.rewrittenFirstDay);
    core::Preferences::Save();
  }
  if (today.kind == Kind::Restart) {
    if (today.unreadable)
      core::Log::Warning("SignPanel: day 1 \"" + week.firstDay + "\" cannot be read; a new calendar starts");
    else
      core::Log::Info("SignPanel: the calendar of " + core::Preferences::GetString(kFirstDayKey, "") +
                      " is complete; a new one starts");
    StartNewCalendar();
  }
  diffDay = today.index;
}

void SignPanel::Init() {
  // Init runs again after sign-ins and make-ups; without this flag each run would add another
  // handler to the same buttons.
  if (!wired_) {
    wired_ = true;
    OnClick(closeBtn, [] {
      UIManager::Instance().HidePanel<SignPanel>();
      Click();
    });
    OnClick(newWeekBtn, [this] {
      Click();
      NewWeek();
    });
  }
  // Scene data may hold any number here, and ReadToday passes it on to SignWeek, so it is brought
  // into 1 to 7 first.
  rewardDay = std::clamp(rewardDay, 1, kDays);

  ReadToday();
  core::Log::Debug("diffDay:" + std::to_string(diffDay));

  // Only "signed" is ever stored; days ahead are marked in memory.
  checkInRecords = StoredWeek().States(diffDay);
  ShowDays();
  // One of the two takes the other's place: the button shows once diffDay is 7 or more, otherwise
  // what it replaces.
  const bool offerNewWeek = WeekOver();
  if (core::Button* b = newWeekBtn.Get()) b->Object().SetActive(offerNewWeek);
  if (core::SceneObject* o = newWeekHides.Get()) o->SetActive(!offerNewWeek);
}

void SignPanel::NewWeek() {
  if (!WeekOver()) return;
  core::Log::Info("SignPanel: a new week starts today");
  StartNewCalendar();
  // Sign works from memory, so today's index and the records must match the emptied store before
  // it is called; the old signed marks would otherwise be written into the new week.
  diffDay = 0;
  checkInRecords.assign(kDays, kOpen);
  Sign(1);
}

void SignPanel::ShowDays() {
  // The shorter list sets the end, so surplus buttons or records are ignored.
  for (size_t j = 0; j < checkInButtons.size() && j < checkInRecords.size(); ++j) {
    core::SceneObject* b = checkInButtons[j].Get();
    if (!b) continue;
    const SignWeek::Look look = SignWeek::LookOf(checkInRecords[j], static_cast<int>(j), diffDay);
    ShowChild(b, 3, look.notReachable);
    ShowChild(b, 4, look.todayMarker);
    ShowChild(b, 5, look.signedMark);
    ShowChild(b, 6, look.makeUp);
  }
}

// Writes two states only: a day marked kNotReachable in memory goes out as kOpen, because being
// ahead depends on the date and is worked out again by Init.
void SignPanel::StoreRecords() {
  for (int i = 0; i < kDays; ++i)
    core::Preferences::SetInt(RecordKey(i), checkInRecords[static_cast<size_t>(i)] == kSigned ? kSigned : kOpen);
  core::Preferences::Save();
}

void SignPanel::Sign(int id) {
  signId = id - 1;
  // The week as the buttons show it: what is signed in memory is stored next.
  SignWeek week = StoredWeek();
  for (int i = 0; i < kDays; ++i)
    week.signedDays[static_cast<size_t>(i)] = checkInRecords[static_cast<size_t>(i)] == kSigned;
  // week.Sign may change the first day; this copy shows afterwards whether the key has to be
  // written.
  const std::string firstDay = week.firstDay;
  switch (week.Sign(diffDay, core::Time::LocalNow())) {
    case SignWeek::Signing::AlreadyToday:
      host::AdShow::AdAlert("今日已签到!", "Signed in!");
      return;
    case SignWeek::Signing::NotPossible:
      return;
    // Today was signed before, so no coins are paid, but the records are still stored and drawn
    // again below.
    case SignWeek::Signing::WasSigned:
      core::Log::Debug("今日已签到");
      break;
    case SignWeek::Signing::Signed: {
      // The mark goes into memory before StoreRecords, which writes all seven days from there, and
      // before Init, which reads them back.
      checkInRecords[static_cast<size_t>(diffDay)] = kSigned;
      // Days ahead are kNotReachable rather than kOpen, so they are not part of this count.
      int open = static_cast<int>(std::count(checkInRecords.begin(), checkInRecords.end(), kOpen));
      core::Log::Debug("今日签到成功，未签到天数为" + std::to_string(open));
      core::Preferences::SetInt(kCountKey, week.count);
      if (week.firstDay != firstDay) core::Preferences::SetString(kFirstDayKey, week.firstDay);
      GetReward(diffDay);
      break;
    }
  }
  StoreRecords();
  Init();
}

void SignPanel::BuSign(int id) {
  if (id < 1 || id > kDays) {
    core::Log::Warning("SignPanel: no day " + std::to_string(id) + " to make up");
    return;
  }
  signId = id - 1;
  core::Log::Debug("补签" + std::to_string(signId));
  // A day that was not missed is turned away before a video is asked for.
  if (!SignWeek::Missed(checkInRecords, signId, diffDay)) {
    core::Log::Info("SignPanel: day " + std::to_string(id) + " is not a missed day");
    return;
  }
  // The answer may come after the panel has closed, and may come twice: the
  // day, its coins and its week travel with the request, and the stored
  // state decides.
  const int day = signId;
  const int coins = DayCoins(day);
  const std::string week = core::Preferences::GetString(kFirstDayKey, "");
  // The callback holds a Ref and not a bare pointer: the store and the coins are handled without
  // the panel, and the panel is touched only if it can still be reached.
  core::Ref<SignPanel> self(this);
  host::ClientIdeSystem::Control(
      "ADShowVideo", kVideoTag, true, host::ClientIdeSystem::VideoCallback([self, day, coins, week](bool watched) {
        if (!watched) {
          host::AdShow::AdAlert("观看完整视频才能补签成功!",
                                "Only by watching the complete video can the endorsement be successful!");
          return;
        }
        SignWeek stored = StoredWeek();
        // A second answer in the same week finds the day already signed and pays nothing.
        switch (stored.AnswerMakeUp(day, week)) {
          case SignWeek::MakeUp::OtherWeek:
            // A new week began while the video ran: the watched day is paid,
            // and the new week's day of that number stays as it is.
            core::Log::Info("SignPanel: the make-up of an earlier week is paid without marking the new one");
            Credit(coins);
            return;
          case SignWeek::MakeUp::AlreadySigned:
            core::Log::Info("SignPanel: day index " + std::to_string(day) + " is already signed");
            return;
          case SignWeek::MakeUp::Marked:
            break;
        }
        core::Preferences::SetInt(RecordKey(day), kSigned);
        core::Preferences::Save();
        Credit(coins);
        if (SignPanel* p = self.Get()) {
          // StoreRecords writes every day from memory, so without this line it would put the day
          // just stored back to open.
          p->checkInRecords[static_cast<size_t>(day)] = kSigned;
          p->StoreRecords();
          p->Init();
        }
      }));
}

void SignPanel::GetReward(int today) { Credit(DayCoins(today)); }

void SignPanel::Credit(int coins) {
  // The coins are added before the refresh so that the refresh finds the new balance.
  BrawnManager::Instance().AddCoins(coins);
  CounterView::RefreshCoins("MainPanel");
  std::string n = std::to_string(coins);
  host::AdShow::AdAlert("恭喜签到获得 " + n + " 金币奖励!", "Congratulations on signing get " + n + " coin rewards!");
}

// For both calls the value is the day number, counted from 1. False tells the caller that the name
// is not one this panel handles.
bool SignPanel::OnPanelCall(std::string_view call, int value) {
  if (call == "Sign") {
    Click();
    Sign(value);
  } else if (call == "BuSign") {
    Click();
    BuSign(value);
  } else {
    return false;
  }
  return true;
}

void SignPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdCom();
}

void SignPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdHome();
}

}  // namespace shell
