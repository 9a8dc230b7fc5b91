#pragma once
// The first-run consent dialog: it must be answered before the advertisement
// mediation service starts, and it never comes back by itself once answered.
#include <memory>
#include <string>
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Event.h"
#include "core/scene/Ref.h"

namespace core {
class Image;
class SceneObject;
struct Sprite;
}

namespace maker {

class ConsentScript : public core::Component {
 public:
  static void Describe(core::TypeBuilder<ConsentScript>& t);
  int selectedBrand = 0;  // publishing label, 0 to 10
  std::vector<std::string> privacyPolicyLink;  // by label number
  core::Ref<core::SceneObject> dialog;
  core::Ref<core::Image> bg, okButton, privacyButton;
  // Artwork sets: dialog background, OK button, privacy button.
  std::shared_ptr<core::Sprite> groupOneBg, groupOneOk, groupOnePrivacy;
  std::shared_ptr<core::Sprite> groupTwoBg, groupTwoOk, groupTwoPrivacy;
  std::shared_ptr<core::Sprite> label0Bg, label0Ok, label0Privacy;
  std::shared_ptr<core::Sprite> label5Bg, label5Ok, label5Privacy;
  std::shared_ptr<core::Sprite> label7Bg, label7Ok, label7Privacy;

  // Raised when OK is pressed: the start-up waits for it on a first start.
  core::Event<> answered;

  void Start() override;
  void Yes();
  void openPrivacyPolicy();
  void ShowConsentDialog();

  // True while the dialog has not been answered.
  static bool showConsent();
  // True when the player pressed OK.
  static bool getuserconsent();
  // Stores an answer as if the player had given it (yes: OK, no: the
  // privacy button), so the dialog is not shown. The program's --consent
  // and in-process tests that start the game use it.
  static void StoreAnswer(bool consent);

 private:
  void ApplyArtwork();
};

}  // namespace maker
