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
#include "shell/SignDate.h"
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

void ShowChild(core::SceneObject* button, size_t index, bool on) {
  if (core::SceneObject* c = button->Child(index)) c->SetActive(on);
}

}  // namespace

int SignPanel::DayCoins(int index) const {
  if (index < 1 || index > 6 || static_cast<size_t>(index) >= dayCoins.size())
    return dayCoins.empty() ? 200 : dayCoins[0];
  return dayCoins[static_cast<size_t>(index)];
}

void SignPanel::StartNewCalendar() {
  core::Preferences::SetInt(kCountKey, 0);
  core::Preferences::SetString(kFirstDayKey, "");
  for (int i = 0; i < kDays; ++i) core::Preferences::SetInt(RecordKey(i), kOpen);
  core::Preferences::Save();
}

void SignPanel::ReadToday() {
  int count = core::Preferences::GetInt(kCountKey, 0);
  if (count <= 0) return;  // the calendar starts on the day of the first sign-in
  std::string first = core::Preferences::GetString(kFirstDayKey, "");
  auto day1 = SignDate::Parse(first);
  if (!day1) {
    // Only the calendar is lost; coins stay as they are.
    core::Log::Warning("SignPanel: day 1 \"" + first + "\" cannot be read; a new calendar starts");
    StartNewCalendar();
    diffDay = 0;
    return;
  }
  if (first != SignDate::Text(*day1)) {
    // An older culture's form: keep the date, in the one form.
    core::Preferences::SetString(kFirstDayKey, SignDate::Text(*day1));
    core::Preferences::Save();
  }
  int days = host::AdShow::AdDayDiff(*day1, core::Time::LocalNow());
  if (days >= rewardDay) {
    // Opening the panel never throws days away: a week with days still to
    // make up stays until the player starts the next one.
    bool allSigned = true;
    for (int i = 0; i < kDays; ++i) allSigned &= core::Preferences::GetInt(RecordKey(i), kOpen) == kSigned;
    if (allSigned) {
      core::Log::Info("SignPanel: the calendar of " + SignDate::Text(*day1) + " is complete; a new one starts");
      StartNewCalendar();
      diffDay = 0;
      return;
    }
    diffDay = kDays;
    return;
  }
  diffDay = std::min(rewardDay, days);
}

void SignPanel::Init() {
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
  rewardDay = std::clamp(rewardDay, 1, kDays);
  checkInRecords.assign(kDays, kOpen);

  ReadToday();
  core::Log::Debug("diffDay:" + std::to_string(diffDay));

  for (int i = 0; i < kDays; ++i) {
    // Only "signed" is ever stored; days ahead are marked in memory.
    int state = core::Preferences::GetInt(RecordKey(i), kOpen) == kSigned ? kSigned : kOpen;
    if (i > diffDay && state != kSigned) state = kNotReachable;
    checkInRecords[static_cast<size_t>(i)] = state;
  }
  ShowDays();
  const bool offerNewWeek = WeekOver();
  if (core::Button* b = newWeekBtn.Get()) b->Object().SetActive(offerNewWeek);
  if (core::SceneObject* o = newWeekHides.Get()) o->SetActive(!offerNewWeek);
}

void SignPanel::NewWeek() {
  if (!WeekOver()) return;
  core::Log::Info("SignPanel: a new week starts today");
  StartNewCalendar();
  diffDay = 0;
  checkInRecords.assign(kDays, kOpen);
  Sign(1);
}

void SignPanel::ShowDays() {
  for (size_t j = 0; j < checkInButtons.size() && j < checkInRecords.size(); ++j) {
    core::SceneObject* b = checkInButtons[j].Get();
    if (!b) continue;
    const int state = checkInRecords[j];
    const int day = static_cast<int>(j);
    const bool missed = state == kOpen && day < diffDay;
    if (state == kOpen && day == diffDay) {
      ShowChild(b, 3, false);
      ShowChild(b, 4, true);
      ShowChild(b, 5, false);
    } else if (state == kNotReachable) {
      ShowChild(b, 3, day != diffDay);
      ShowChild(b, 4, day == diffDay);
      ShowChild(b, 5, false);
    } else if (state == kSigned) {
      ShowChild(b, 3, false);
      ShowChild(b, 4, false);
      ShowChild(b, 5, true);
    } else if (missed) {
      ShowChild(b, 3, false);
      ShowChild(b, 4, false);
      ShowChild(b, 5, false);
    }
    ShowChild(b, 6, missed);
  }
}

void SignPanel::StoreRecords() {
  for (int i = 0; i < kDays; ++i)
    core::Preferences::SetInt(RecordKey(i), checkInRecords[static_cast<size_t>(i)] == kSigned ? kSigned : kOpen);
  core::Preferences::Save();
}

void SignPanel::Sign(int id) {
  signId = id - 1;
  if (core::Preferences::GetInt(kCountKey, 0) >= 1 && diffDay <= 0) {
    host::AdShow::AdAlert("今日已签到!", "Signed in!");
    return;
  }
  if (diffDay >= kDays || diffDay < 0) return;
  int& today = checkInRecords[static_cast<size_t>(diffDay)];
  if (today == kSigned) {
    core::Log::Debug("今日已签到");
  } else {
    today = kSigned;
    int open = static_cast<int>(std::count(checkInRecords.begin(), checkInRecords.end(), kOpen));
    core::Log::Debug("今日签到成功，未签到天数为" + std::to_string(open));
    core::Preferences::SetInt(kCountKey, core::Preferences::GetInt(kCountKey, 0) + 1);
    if (diffDay == 0) core::Preferences::SetString(kFirstDayKey, SignDate::Text(core::Time::LocalNow()));
    GetReward(diffDay);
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
  if (signId >= diffDay || checkInRecords[static_cast<size_t>(signId)] != kOpen) {
    core::Log::Info("SignPanel: day " + std::to_string(id) + " is not a missed day");
    return;
  }
  // The answer may come after the panel has closed, and may come twice: the
  // day, its coins and its week travel with the request, and the stored
  // state decides.
  const int day = signId;
  const int coins = DayCoins(day);
  const std::string week = core::Preferences::GetString(kFirstDayKey, "");
  core::Ref<SignPanel> self(this);
  host::ClientIdeSystem::Control(
      "ADShowVideo", kVideoTag, true, host::ClientIdeSystem::VideoCallback([self, day, coins, week](bool watched) {
        if (!watched) {
          host::AdShow::AdAlert("观看完整视频才能补签成功!",
                                "Only by watching the complete video can the endorsement be successful!");
          return;
        }
        if (core::Preferences::GetString(kFirstDayKey, "") != week) {
          // A new week began while the video ran: the watched day is paid,
          // and the new week's day of that number stays as it is.
          core::Log::Info("SignPanel: the make-up of an earlier week is paid without marking the new one");
          Credit(coins);
          return;
        }
        if (core::Preferences::GetInt(RecordKey(day), kOpen) == kSigned) {
          core::Log::Info("SignPanel: day index " + std::to_string(day) + " is already signed");
          return;
        }
        core::Preferences::SetInt(RecordKey(day), kSigned);
        core::Preferences::Save();
        Credit(coins);
        if (SignPanel* p = self.Get()) {
          p->checkInRecords[static_cast<size_t>(day)] = kSigned;
          p->StoreRecords();
          p->Init();
        }
      }));
}

void SignPanel::GetReward(int today) { Credit(DayCoins(today)); }

void SignPanel::Credit(int coins) {
  BrawnManager::Instance().AddCoins(coins);
  CounterView::RefreshCoins("MainPanel");
  std::string n = std::to_string(coins);
  host::AdShow::AdAlert("恭喜签到获得 " + n + " 金币奖励!", "Congratulations on signing get " + n + " coin rewards!");
}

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
