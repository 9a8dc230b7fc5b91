#pragma once
// The seven-day sign-in calendar: its buttons, its store and its coins. The
// week's rules (which day today is, what each day shows, what a sign-in or
// a make-up does) are SignWeek's.
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "shell/BasePanel.h"
#include "shell/PanelCall.h"
#include "shell/SignWeek.h"

namespace shell {

class SignPanel : public BasePanel, public PanelCallTarget {
 public:
  static void Describe(core::TypeBuilder<SignPanel>& t);
  core::Ref<core::Button> closeBtn;
  // Shown once the week is over with days left to make up: signs today in
  // as day 1 of a new week. `newWeekHides` is what it takes the place of.
  core::Ref<core::Button> newWeekBtn;
  core::Ref<core::SceneObject> newWeekHides;
  // The day buttons, day 1 first. Children by position: 3 shown for days
  // not reachable yet, 4 today's marker, 5 the signed mark, 6 (optional) the
  // make-up control, shown only on missed days.
  std::vector<core::Ref<core::SceneObject>> checkInButtons;
  std::vector<int> checkInRecords = std::vector<int>(kDays, 0);  // see the states below
  int diffDay = 0;  // today's index within the calendar
  int signId = 0;   // day index last passed to Sign or BuSign
  int rewardDay = kDays;
  std::vector<int> dayCoins{200, 400, 600, 700, 900, 1000, 5000};

  static constexpr int kDays = SignWeek::kDays;
  static constexpr int kOpen = SignWeek::kOpen, kNotReachable = SignWeek::kNotReachable, kSigned = SignWeek::kSigned;
  static constexpr std::string_view kCountKey = "checkDayCount";
  static constexpr std::string_view kFirstDayKey = "checkDay";
  static constexpr std::string_view kRecordKey = "CheckInRecord";
  static constexpr std::string_view kVideoTag = "sign";

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // `id` is the day number (1 to 7) of the pressed button; the day signed
  // is always today.
  void Sign(int id);
  // Make-up of missed day number `id` through a rewarded video.
  void BuSign(int id);
  // After a week that is over: a new calendar whose day 1 is signed today.
  void NewWeek();
  // The seven days since day 1 have passed; the old week is still shown.
  bool WeekOver() const { return diffDay >= kDays; }
  // Credits the coins of day index `today` and tells the player.
  void GetReward(int today);
  // Coins of a day index; 200 outside 1 to 6.
  int DayCoins(int index) const;

  bool OnPanelCall(std::string_view call, int value) override;

  static std::string RecordKey(int index) { return std::string(kRecordKey) + std::to_string(index); }

 private:
  static void Credit(int coins);
  static SignWeek StoredWeek();
  void ReadToday();
  void ShowDays();
  void StoreRecords();
  static void StartNewCalendar();
  bool wired_ = false;
};

}  // namespace shell
