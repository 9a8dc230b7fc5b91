#pragma once
// The advertisement mediation service the game starts after consent: banner,
// interstitials and its own rewarded videos. Outside the game; this is the
// part the game talks to.
#include <filesystem>
#include <memory>
#include <string>

#include "core/scene/Event.h"

namespace host {

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void Start(bool consent) = 0;
  virtual void ShowInterstitial(int index) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // From the service's configuration.
  virtual std::string RateUsUrl() const = 0;
  virtual std::string SupportEmail() const = 0;
  virtual std::string ProductName() const = 0;

  // Raised when one of the service's rewarded videos was watched to the end.
  core::Event<> rewardedVideoCompleted;

  // The service of this run; none until the program installs one. Returns
  // the previous one.
  static std::unique_ptr<AdMediation> Install(std::unique_ptr<AdMediation> service);
  static AdMediation* Current();
};

// Stands in for the service on desktop and in tests: remembers what it was
// asked, reads its addresses from a JSON file, and hands interstitials to
// the desktop host's stand-in screen when there is one.
class StandInMediation : public AdMediation {
 public:
  StandInMediation() = default;
  // Reads "rateUsUrl", "supportEmail" and "productName"; false (after
  // logging) when the file cannot be read, keeping what was there.
  bool LoadConfig(const std::filesystem::path& file);

  void Start(bool consent) override;
  void ShowInterstitial(int index) override;
  void ShowBanner() override;
  void HideBanner() override;
  std::string RateUsUrl() const override { return rateUsUrl; }
  std::string SupportEmail() const override { return supportEmail; }
  std::string ProductName() const override { return productName; }

  // The service reports a finished rewarded video (scripts and tests).
  void CompleteRewardedVideo() { rewardedVideoCompleted.Raise(); }

  std::string rateUsUrl;
  std::string supportEmail;
  std::string productName = "Makeover";

  bool started = false;
  bool consent = false;
  int startCount = 0;
  bool bannerShown = false;
  int interstitials = 0;
  int lastInterstitial = -1;
};

}  // namespace host
