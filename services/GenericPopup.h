#pragma once
// The makeover scenes' two popups: a yes/no popup whose button actions the
// caller supplies, and a message popup with an OK button that closes it.
// Both may be open at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/render/Sprite.h"
#include "core/scene/Component.h"
#include "core/scene/Event.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"

namespace services {

class GenericPopup : public core::Component {
 public:
  static void Describe(core::TypeBuilder<GenericPopup>& t);
  static core::InstanceSlot<GenericPopup> instance;

  core::Ref<core::Text> HeadingText;
  core::Ref<core::Text> MessageText;
  core::Ref<core::Image> ToolImage;
  core::Ref<core::Button> YesButton;
  core::Ref<core::Button> NoButton;
  core::Ref<core::SceneObject> PopUpPanel;
  core::Ref<core::Text> HeadingText1;
  core::Ref<core::Text> MessageText1;
  core::Ref<core::SceneObject> PopUpPanel1;
  core::Ref<core::Button> okButton;
  // Texts that callers pass in English, with their Chinese forms index by
  // index; shown in Chinese when that is the current language.
  std::vector<std::string> EnglishTexts;
  std::vector<std::string> ChineseTexts;

  void ShowPopup(const std::string& heading, const std::string& msg, std::shared_ptr<core::Sprite> spite,
                 std::function<void()> yesCallBack, std::function<void()> noCallback);
  void HidePopUp();
  void ShowMessagePopup(const std::string& heading, const std::string& msg);

  void Awake() override;
  void OnDestroy() override;

  // `text` in the current language, when the table knows it.
  std::string Localized(const std::string& text) const;

 private:
  // Actions added by ShowPopup; the scene's own bindings live elsewhere.
  core::Subscription yesAction_, noAction_;
  bool holder_ = false;
};

}  // namespace services
