#include "host/AdMediation.h"

#include <utility>

#include "core/Engine.h"
#include "core/util/Json.h"
#include "core/util/Log.h"
#include "host/DesktopHost.h"
#include "host/HostApp.h"
#include "host/TextFile.h"

namespace host {
namespace {
// The engine's: a test's engine starts with none.
std::unique_ptr<AdMediation>& MediationSlot() { return core::Engine::Get().Owned<std::unique_ptr<AdMediation>>(); }
}  // namespace

// The previous service comes back as an owning pointer, so a caller that drops the result destroys
// it, and pointers taken earlier from Current dangle. Passing null empties the slot.
std::unique_ptr<AdMediation> AdMediation::Install(std::unique_ptr<AdMediation> service) {
  return std::exchange(MediationSlot(), std::move(service));
}

AdMediation* AdMediation::Current() { return MediationSlot().get(); }

bool StandInMediation::LoadConfig(const std::filesystem::path& file) {
  std::string text;
  if (!ReadSmallTextFile(file, text)) return false;
  core::Json j;
  std::string error;
  if (!core::ParseJson(text, j, &error) || !j.is_object()) {
    core::Log::Warning("mediation config " + file.string() + ": not a JSON object " + error);
    return false;
  }
  // Each field is its own fallback: a file with only "supportEmail" leaves the other two as they
  // were.
  rateUsUrl = core::JsonString(j, "rateUsUrl", rateUsUrl);
  supportEmail = core::JsonString(j, "supportEmail", supportEmail);
  productName = core::JsonString(j, "productName", productName);
  return true;
}

void StandInMediation::Start(bool withConsent) {
  // A second start only updates the consent, as the real services do.
  consent = withConsent;
  ++startCount;
  // Tested before started is set, so the line is logged once. Start(true) then Start(false) leaves
  // startCount 2 and consent false.
  if (!started) core::Log::Info(std::string("ads: mediation started, consent ") + (withConsent ? "given" : "not given"));
  started = true;
}

void StandInMediation::ShowInterstitial(int index) {
  ++interstitials;
  lastInterstitial = index;
  core::Log::Info("ads: interstitial " + std::to_string(index));
  if (auto* desktop = FindHost<DesktopHost>()) desktop->ShowInterstitial(desktop->Say("interstitial"));
}

void StandInMediation::ShowBanner() {
  bannerShown = true;
  core::Log::Info("ads: banner shown");
}

void StandInMediation::HideBanner() {
  bannerShown = false;
  core::Log::Info("ads: banner hidden");
}

}  // namespace host
