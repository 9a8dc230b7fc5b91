#pragma once
// The maker's small helpers: exit dialog, the no-video notice, banner,
// screen analytics, feedback mail and rate-us link.
#include <string>
#include <string_view>

namespace maker {

class ConsoliVelmUtills {
 public:
  // The host's helper class that the Java-side calls go to.
  static constexpr std::string_view fullClassName = "com.velm.consolivelmutils.Utills";

  // False when the host has no such class or method (the caller then takes
  // the channel's exit flow instead).
  static bool showExitAd();
  static void showAd(int index);
  static void showBanner();
  static void hideBanner();
  static void showRewardedVideo();
  static void openRateApp();
  static void sendFeedbackEmail();
  // Form-encodes `url`, with spaces as "%20" (mail programs do not read "+").
  static std::string MyEscapeURL(std::string_view url);
  static void logScreen(std::string_view screenName);
  static void log(std::string_view msg);

  // The platform named in feedback mails.
  static std::string PlatformName();
};

}  // namespace maker
