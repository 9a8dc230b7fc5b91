#pragma once
// Advertisement placements: one call per moment at which the host may show
// an advertisement, plus the host requests that screens share.
#include <functional>
#include <string>
#include <string_view>

#include "core/time/Time.h"
#include "host/ChannelObj.h"

namespace host {

class AdShow {
 public:
  // Placements.
  static void AdCom();
  static void AdLoad();
  static void AdLoadEnd();
  static void AdWin();
  static void AdLost();
  static void AdLevelChoose();
  static void AdHome();
  static void AdOther();
  static void AdInGame();
  static void AdInGamePause();
  static void AdStartToGame();
  static void AdPause();

  // Service requests.
  static void AdQuit();
  static void AdLogout();
  static void AdYscl();
  static void AdMore();
  static void AdAlert(std::string_view ch, std::string_view en);
  static std::string AdFanYi(std::string_view ch, std::string_view en);
  // Runs `action` when the channel wants the game's own exit, else asks the
  // host to quit.
  static void AdQuitFrom(std::function<void()> action);

  // Asks for the channel configuration and runs `answer` once with it. When
  // no readable answer comes within `seconds` of real time (a configuration
  // that cannot be read, or a host that never answers), `answer` runs with
  // the configuration stored on the receiver instead, so an exit button
  // never does nothing; with no receiver at all, at once with the defaults.
  static void ChannelOrStored(std::function<void(ChannelObj)> answer, double seconds = kChannelWait);
  static constexpr double kChannelWait = 1.0;

  // Whole calendar days from the date of `dateStart` to the date of
  // `dateEnd`; times of day do not count.
  static int AdDayDiff(const core::LocalDateTime& dateStart, const core::LocalDateTime& dateEnd);
};

}  // namespace host
