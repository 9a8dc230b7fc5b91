/*
 * Asks the player for consent when no answer is stored and hands the result to the advertisement
 * mediation service. Start either shows the dialog or, with an answer on record, starts mediation
 * with it straight away; while the dialog is open, mediation waits for Yes. Two Preferences
 * entries carry the state from one run to the next: whether to ask, and what was answered.
 * selectedBrand picks both the dialog's pictures and the privacy page.
 */
#include "maker/ConsentScript.h"

#include "core/data/Registry.h"
#include "core/platform/Device.h"
#include "core/render/Sprite.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "core/util/Log.h"
#include "host/AdMediation.h"
#include "host/OutsideGate.h"

namespace maker {

void ConsentScript::Describe(core::TypeBuilder<ConsentScript>& t) {
  t.Field("selectedBrand", &ConsentScript::selectedBrand);
  t.Field("privacyPolicyLink", &ConsentScript::privacyPolicyLink);
  t.Field("dialog", &ConsentScript::dialog);
  t.Field("bg", &ConsentScript::bg);
  t.Field("okButton", &ConsentScript::okButton);
  t.Field("privacyButton", &ConsentScript::privacyButton);
  t.Field("groupOneBg", &ConsentScript::groupOneBg);
  t.Field("groupOneOk", &ConsentScript::groupOneOk);
  t.Field("groupOnePrivacy", &ConsentScript::groupOnePrivacy);
  t.Field("groupTwoBg", &ConsentScript::groupTwoBg);
  t.Field("groupTwoOk", &ConsentScript::groupTwoOk);
  t.Field("groupTwoPrivacy", &ConsentScript::groupTwoPrivacy);
  t.Field("label0Bg", &ConsentScript::label0Bg);
  t.Field("label0Ok", &ConsentScript::label0Ok);
  t.Field("label0Privacy", &ConsentScript::label0Privacy);
  t.Field("label5Bg", &ConsentScript::label5Bg);
  t.Field("label5Ok", &ConsentScript::label5Ok);
  t.Field("label5Privacy", &ConsentScript::label5Privacy);
  t.Field("label7Bg", &ConsentScript::label7Bg);
  t.Field("label7Ok", &ConsentScript::label7Ok);
  t.Field("label7Privacy", &ConsentScript::label7Privacy);
}

namespace {

// Without a service this logs and returns, so Yes still goes on to raise answered.
void StartMediation(bool consent) {
  host::AdMediation* m = host::AdMediation::Current();
  if (!m) {
    core::Log::Error("consent: no advertisement mediation service to start");
    return;
  }
  m->Start(consent);
}

// A missing picture or button leaves that press without effect. The handler holds a bare pointer
// to the script, so the subscription is handed to self->Keep and must not outlive it.
void Bind(const core::Ref<core::Image>& picture, ConsentScript* self, void (ConsentScript::*op)()) {
  core::Image* img = picture.Get();
  if (!img) return;
  if (auto* button = img->Object().GetComponent<core::Button>())
    self->Keep(button->onClick.Subscribe([self, op] { (self->*op)(); }));
}

}  // namespace

// The stored number runs opposite to the name: 0 or no entry means ask, 1 means do not ask again.
bool ConsentScript::showConsent() { return core::Preferences::GetInt("showConsent", 0) == 0; }
bool ConsentScript::getuserconsent() { return core::Preferences::GetInt("setConsent", 0) != 0; }

void ConsentScript::Start() {
  // The OK and privacy pictures are the buttons' own pictures.
  Bind(okButton, this, &ConsentScript::Yes);
  Bind(privacyButton, this, &ConsentScript::openPrivacyPolicy);
  bool ask = showConsent();
  if (auto* d = dialog.Get()) d->SetActive(ask);
  ApplyArtwork();
  if (!ask) {
    bool consent = getuserconsent();
    core::Log::Debug(std::string("Starting the mediation service, consent ") + (consent ? "given" : "not given"));
    StartMediation(consent);
  }
}

void ConsentScript::ApplyArtwork() {
  struct Set {
    // These refer to the script's own fields, so choosing a set copies no shared_ptr; a temporary
    // sprite returned from pick would dangle.
    const std::shared_ptr<core::Sprite>& bg;
    const std::shared_ptr<core::Sprite>& ok;
    const std::shared_ptr<core::Sprite>& privacy;
    bool nativeSize;
  };
  auto pick = [this]() -> Set {
    switch (selectedBrand) {
      case 0: return {label0Bg, label0Ok, label0Privacy, true};
      case 2: case 3: case 6: return {groupTwoBg, groupTwoOk, groupTwoPrivacy, true};
      case 5: return {label5Bg, label5Ok, label5Privacy, false};
      case 7: return {label7Bg, label7Ok, label7Privacy, true};
      // Labels 1 and 4 end here, as does any number without a case, such as -1 or 8.
      default: return {groupOneBg, groupOneOk, groupOnePrivacy, true};
    }
  };
  Set set = pick();
  auto apply = [&](const core::Ref<core::Image>& target, const std::shared_ptr<core::Sprite>& sprite) {
    core::Image* img = target.Get();
    if (!img) return;
    img->SetSprite(sprite);
    // An empty sprite is still set but leaves the size alone, and label 5 keeps the size its
    // pictures already have.
    if (set.nativeSize && sprite) img->SetNativeSize();
  };
  apply(bg, set.bg);
  apply(okButton, set.ok);
  apply(privacyButton, set.privacy);
}

// The answer is saved before mediation starts and answered is raised last, so its listeners
// already find the choice stored.
void ConsentScript::Yes() {
  if (auto* d = dialog.Get()) d->SetActive(false);
  core::Preferences::SetInt("showConsent", 1);
  core::Preferences::SetInt("setConsent", 1);
  core::Preferences::Save();
  core::Log::Debug("Consent: Yes pressed Consent Given " + std::to_string(core::Preferences::GetInt("setConsent", 0)));
  StartMediation(true);
  answered.Raise();
}

// Saves only: unlike Yes, it leaves the dialog as it is, starts no mediation and does not raise
// answered.
void ConsentScript::StoreAnswer(bool consent) {
  core::Preferences::SetInt("showConsent", 1);
  core::Preferences::SetInt("setConsent", consent ? 1 : 0);
  core::Preferences::Save();
}

void ConsentScript::openPrivacyPolicy() {
  // With three addresses, labels 0 to 2 pass, while 3 or -1 stops here before the gate is asked.
  if (selectedBrand < 0 || static_cast<size_t>(selectedBrand) >= privacyPolicyLink.size()) {
    core::Log::Warning("consent: no privacy policy address for label " + std::to_string(selectedBrand));
    return;
  }
  // The page is outside the game; only a grown-up who passed the gate gets there.
  host::OutsideGate::Pass([url = privacyPolicyLink[static_cast<size_t>(selectedBrand)]] {
    // The handler carries the address itself and never touches the script, so it does not depend
    // on the script still being there.
    core::Preferences::SetInt("showConsent", 1);  // answered: not asked again at the next start
    core::Preferences::Save();
    core::Device::OpenURL(url);
  });
}

void ConsentScript::ShowConsentDialog() {
  // Opens the dialog whatever is stored; the saved answer stays as it is until a button changes
  // it.
  if (auto* d = dialog.Get()) d->SetActive(true);
}

}  // namespace maker
