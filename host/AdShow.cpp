/*
 * Turns advertisement moments and shared screen requests into host commands sent through
 * ClientIdeSystem. Placements mostly differ in the code they pass with "ADShowNative". Requests
 * that open outside pages go through OutsideGate, and AdQuitFrom relies on ChannelOrStored to
 * learn who handles the exit. The language reader is kept in the engine, so it has to be set again
 * for a new engine.
 */
#include "host/AdShow.h"

#include <cstdio>

#include <memory>
#include <utility>

#include "core/Engine.h"
#include "core/time/Calendar.h"
#include "core/util/Log.h"
#include "host/ClientIdeMessage.h"
#include "host/ClientIdeSystem.h"
#include "host/HostLanguage.h"
#include "host/OutsideGate.h"

namespace host {
namespace {
// Owned is asked by type alone, so this wrapper gives the reader a slot of its own, apart from any
// other std::function<int()>.
struct LanguageReader {
  std::function<int()> read;
};
std::function<int()>& Reader() { return core::Engine::Get().Owned<LanguageReader>().read; }

std::string DateText(const core::LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.year, t.month, t.day);
  return buf;
}
}  // namespace

void SetLanguageReader(std::function<int()> reader) { Reader() = std::move(reader); }
// Without a reader the language is 0; calling an empty std::function would throw.
int CurrentLanguage() { return Reader() ? Reader()() : 0; }

void AdShow::AdCom() { ClientIdeSystem::Control("ADShowNative", "101"); }
void AdShow::AdLoad() { ClientIdeSystem::Control("ADShowNative", "102"); }
void AdShow::AdLoadEnd() { ClientIdeSystem::Control("ADShowNative", "144"); }
void AdShow::AdWin() { ClientIdeSystem::Control("ADShowNative", "103", true); }
void AdShow::AdLost() { ClientIdeSystem::Control("ADShowNative", "104", true); }
void AdShow::AdLevelChoose() { ClientIdeSystem::Control("ADShowNative", "105"); }
void AdShow::AdHome() { ClientIdeSystem::Control("ADShowNative", "106"); }
void AdShow::AdOther() { ClientIdeSystem::Control("ADShowNative", "107"); }
void AdShow::AdInGame() { ClientIdeSystem::Control("ADShowNative", "108"); }
void AdShow::AdInGamePause() { ClientIdeSystem::Control("ADShowNative", "109"); }
void AdShow::AdStartToGame() { ClientIdeSystem::Control("ADShowNative", "110"); }
// Two requests in this order: placement "101" through AdCom, then the interstitial command.
void AdShow::AdPause() {
  AdCom();
  ClientIdeSystem::Control("TestADInterstitial");
}

void AdShow::AdQuit() { ClientIdeSystem::Control("ADShowQuit"); }
void AdShow::AdLogout() { ClientIdeSystem::Control("onLogout"); }
// Both open a page outside the game: a grown-up passes the gate first.
void AdShow::AdYscl() {
  OutsideGate::Pass([] { ClientIdeSystem::Control("YinSiZhengCe"); });
}
void AdShow::AdMore() {
  OutsideGate::Pass([] { ClientIdeSystem::Control("ADShowMoreExciting"); });
}

void AdShow::AdAlert(std::string_view ch, std::string_view en) {
  ClientIdeSystem::Control("ADShowAlert", IsChinese() ? ch : en);
}

std::string AdShow::AdFanYi(std::string_view ch, std::string_view en) {
  return std::string(IsChinese() ? ch : en);
}

// The action may run up to the full wait later, so whatever it captures must live that long. With
// no receiver the default ChannelObj has showExit false, and the host is asked to quit.
void AdShow::AdQuitFrom(std::function<void()> action) {
  ChannelOrStored([action = std::move(action)](ChannelObj c) {
    if (!c.showExit) AdQuit();
    else if (action) action();
  });
}

void AdShow::ChannelOrStored(std::function<void(ChannelObj)> answer, double seconds) {
  // The host callback and the timer share this one function. Whichever comes first swaps it for
  // null before calling it, so the other finds nothing: an answer after 0.3 s leaves the timer at
  // 1.0 s with no work. Two separate copies would run the answer twice.
  auto pending = std::make_shared<std::function<void(ChannelObj)>>(std::move(answer));
  ClientIdeMessage* receiver = ClientIdeMessage::Instance.Get();
  if (!receiver) {
    (*pending)(ChannelObj{});
    return;
  }
  ClientIdeSystem::Control("onChannelInfo", ClientIdeSystem::ChannelCallback([pending](ChannelObj c) {
                             if (auto f = std::exchange(*pending, nullptr)) f(std::move(c));
                           }));
  receiver->Invoke(
      seconds,
      [pending, r = core::Ref<ClientIdeMessage>(receiver)] {
        // The stored configuration lives on the receiver, so if that is gone when the timer fires,
        // the answer is dropped.
        ClientIdeMessage* m = r.Get();
        auto f = std::exchange(*pending, nullptr);
        if (!f || !m) return;
        core::Log::Warning("channel configuration: no readable answer in time, the stored one is used");
        f(m->CurrentChannel());
      },
      core::TimeKind::Real);
}

// Positive when dateEnd is later: 2024/03/30 23:00 to 2024/04/01 01:00 gives 2, logged with the
// end date first.
int AdShow::AdDayDiff(const core::LocalDateTime& dateStart, const core::LocalDateTime& dateEnd) {
  // Calendar days: untouched by time zones and daylight saving.
  int days = core::Calendar::DaysBetween(dateStart, dateEnd);
  core::Log::Debug(DateText(dateEnd) + "-" + DateText(dateStart) + "=" + std::to_string(days));
  return days;
}

}  // namespace host
