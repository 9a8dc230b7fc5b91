/*
 * Passes the game's requests on to the host's helper class, the advertisement mediation service
 * and the device. CallUtils and Mediation look up their target afresh on each call and log an
 * error when it is absent, so the public methods need only give up quietly. openRateApp and
 * sendFeedbackEmail lead out of the game: they finish the whole address first, then leave the
 * opening to a callback given to OutsideGate::Pass. The class keeps no state of its own.
 */
#include "maker/ConsoliVelmUtills.h"

#include <exception>
#include <string>
#include <vector>

#include "core/platform/Device.h"
#include "core/util/Log.h"
#include "host/AdMediation.h"
#include "host/OutsideGate.h"
#include "host/HostApp.h"

namespace maker {
namespace {

// A missing host and a refused call end alike: one error line with class and method, and false.
// The || stops at a null `app`, so it is never called through.
bool CallUtils(std::string_view method, const std::vector<std::string>& args) {
  host::HostApp* app = host::CurrentHost();
  if (!app || !app->CallStatic(ConsoliVelmUtills::fullClassName, method, args)) {
    core::Log::Error(std::string(ConsoliVelmUtills::fullClassName) + "." + std::string(method) +
                     " failed: the host has no such class or method");
    return false;
  }
  return true;
}

host::AdMediation* Mediation(std::string_view what) {
  host::AdMediation* m = host::AdMediation::Current();
  if (!m) core::Log::Error(std::string(what) + ": no advertisement mediation service");
  return m;
}

// A support address goes into a mailto link: nothing that could start a new
// part of the link.
bool PlainMailAddress(std::string_view a) {
  size_t at = a.find('@');
  // An '@' at either end leaves one side empty: "@b" fails on at == 0, and "a@" on at + 1 == size.
  if (a.empty() || a.size() > 254 || at == 0 || at == std::string_view::npos || at + 1 == a.size()) return false;
  // Taken as unsigned char, so UTF-8 bytes from 0x80 up fail the upper bound instead of turning
  // negative.
  for (unsigned char c : a)
    if (c <= ' ' || c >= 0x7f || c == '?' || c == '&' || c == '#' || c == '/' || c == ':' || c == '%' ||
        c == '<' || c == '>' || c == '"' || c == '\\')
      return false;
  return a.find('@', at + 1) == std::string_view::npos;
}

}  // namespace

bool ConsoliVelmUtills::showExitAd() {
  // The dialog comes first: if the call fails, no advertisement is started and the caller can run
  // its own exit flow. True says only that the dialog call went through; it tells nothing about
  // the advertisement.
  if (!CallUtils("showExitDialog", {})) return false;
  showAd(0);
  return true;
}

void ConsoliVelmUtills::showAd(int index) {
  if (auto* m = Mediation("showAd")) m->ShowInterstitial(index);
}

void ConsoliVelmUtills::showBanner() {
  if (auto* m = Mediation("showBanner")) m->ShowBanner();
}

void ConsoliVelmUtills::hideBanner() {
  core::Log::Debug("Hiding Banner in Utils.");
  if (auto* m = Mediation("hideBanner")) m->HideBanner();
}

void ConsoliVelmUtills::showRewardedVideo() {
  // The service is only tested for presence here. Without it the notice is left out as well.
  if (!Mediation("showRewardedVideo")) return;
  CallUtils("showToast", {"No Video is Availble, Please Try Later."});
}

void ConsoliVelmUtills::openRateApp() {
  auto* m = Mediation("openRateApp");
  if (!m) return;
  std::string url = m->RateUsUrl();
  if (url.empty()) {
    core::Log::Warning("openRateApp: no usable rate-us address");
    return;
  }
  // The address is captured by value because the callback may run after this method has returned.
  host::OutsideGate::Pass([url] {
    if (!core::Device::OpenURL(url)) core::Log::Warning("openRateApp: no usable rate-us address");
  });
}

void ConsoliVelmUtills::sendFeedbackEmail() {
  auto* m = Mediation("sendFeedbackEmail");
  if (!m) return;
  std::string address = m->SupportEmail();
  if (!PlainMailAddress(address)) {
    core::Log::Warning("sendFeedbackEmail: the support address \"" + address + "\" is not a plain mail address");
    return;
  }
  std::string subject = "Issues With: " + m->ProductName() + " Platform: " + PlatformName();
  std::string body = "Please Type Your Feedback Below";
  // The address goes in unescaped, which is why it had to pass PlainMailAddress. Subject and body
  // may hold any text, as escaping keeps '&' or '#' from ending their field.
  std::string url = "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
  host::OutsideGate::Pass([url] { core::Device::OpenURL(url); });
}

std::string ConsoliVelmUtills::MyEscapeURL(std::string_view url) {
  // Form encoding over UTF-8 bytes: unreserved characters stay, a space is
  // "+", everything else is %XX. Then the spaces become "%20"; a "+" of the
  // text itself was already "%2B".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size() * 3);
  // Unsigned, so that c >> 4 stays within 0 to 15 as an index into kHex. The byte 0xC3 gives 12
  // and 3, hence "%C3".
  for (unsigned char c : url) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_' || c == '.' || c == '~';
    if (keep) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  std::string spaced;
  spaced.reserve(out.size());
  // "a b+c" arrives here as "a+b%2Bc" and leaves as "a%20b%2Bc". Since '/' and ':' are escaped
  // too, pass single values, not whole addresses.
  for (char c : out) {
    if (c == '+') spaced += "%20";
    else spaced += c;
  }
  return spaced;
}

void ConsoliVelmUtills::logScreen(std::string_view screenName) {
  // Screen logging is a side matter: an exception from the device call becomes a debug line and
  // does not reach the caller.
  try {
    core::Log::Debug("Logging screen: " + std::string(screenName));
    core::Device::LogEvent(screenName, "");
    core::Log::Debug("Logged screen: " + std::string(screenName));
  } catch (const std::exception& e) {
    log(std::string(e.what()) + ":IN LOG SCREEN:");
  } catch (...) {
    log("Error While Loging Screen::unknown error");
  }
}

void ConsoliVelmUtills::log(std::string_view msg) { core::Log::Debug(msg); }

std::string ConsoliVelmUtills::PlatformName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "Linux";
#endif
}

}  // namespace maker
