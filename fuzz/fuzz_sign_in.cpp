// The sign-in records as the preference file holds them: the week of the
// sign-in view ("SignInArr", JSON) and the calendar's first day (a date text
// in today's or an older culture's form). A stored week is taken whole or
// not at all; a date that reads is a real day and writes back to itself.
// fuzz-dict: json.dict
// fuzz-libs: frontend makeover shell services maker host core
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/scene/SceneObject.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/time/Calendar.h"
#include "core/time/Time.h"
#include "shell/SignDate.h"
#include "shell/SignViewInfo.h"

using shell::SignDate;

namespace {

void CheckDate(std::string_view text) {
  auto d = SignDate::Parse(text);
  if (auto exact = SignDate::ParseExact(text)) {
    FUZZ_CHECK(d && core::Calendar::SameDay(*d, *exact), "the exact form is also read by the general reader");
  }
  if (!d) return;
  FUZZ_CHECK(d->year >= 1 && d->year <= 9999 && d->month >= 1 && d->month <= 12 && d->day >= 1 && d->day <= 31,
             "a read date is a real day");
  const std::string written = SignDate::Text(*d);
  auto back = SignDate::ParseExact(written);
  FUZZ_CHECK(back && core::Calendar::SameDay(*back, *d), "the written form reads back as the same day");
  const core::LocalDateTime today = core::Time::LocalNow();
  const int days = core::Calendar::DaysBetween(*d, today);
  FUZZ_CHECK(core::Calendar::SameDay(core::Calendar::AddDays(*d, days), today), "days between and adding agree");
  FUZZ_CHECK(core::Calendar::DaysBetween(today, *d) == -days, "days between is antisymmetric");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  // Never destroyed: objects that outlive an input must not meet static
  // destructors at exit.
  [[maybe_unused]] static core::Engine* engine = new core::Engine();
  fuzz::RegisterFolders(*engine);
  core::DataFolder::SetOverride(fuzz::ScratchDir() / "data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckDate(text);

  core::Preferences::SetString(shell::SignViewInfo::kKey, text);
  auto* obj = core::SceneObject::Create("Sign", nullptr, false);
  auto* view = obj->AddComponent<shell::SignViewInfo>();
  auto week = view->localSignInData();
  FUZZ_CHECK(week.empty() || week.size() == static_cast<size_t>(shell::SignViewInfo::kDays),
             "a stored week is seven days or none");
  for (const shell::SignInDate& d : week) {
    FUZZ_CHECK(SignDate::ParseExact(d.dateVal).has_value(), "every kept day is dated");
    CheckDate(d.dateVal);
  }
  // What the view starts from is a whole week again, written back whole.
  view->localSignInit();
  FUZZ_CHECK(view->SignDateList.size() == static_cast<size_t>(shell::SignViewInfo::kDays), "a week of seven days");
  FUZZ_CHECK(view->localSignInData().size() == view->SignDateList.size(), "the stored week reads back");

  core::SceneObject::Destroy(obj);
  core::Engine::Get().Frame();
  return 0;
}
