/*
 * Fills and shows two independent popups, and offers one component to callers through a static
 * slot. Localized swaps each text for its Chinese form before it reaches a widget. The yes and no
 * actions live in two subscriptions that the next ShowPopup replaces; HidePopUp only hides the
 * panel and leaves them in place.
 */
#include "services/GenericPopup.h"

#include "core/data/Registry.h"
#include "services/LanguageManager.h"

namespace services {

core::InstanceSlot<GenericPopup> GenericPopup::instance;

void GenericPopup::Describe(core::TypeBuilder<GenericPopup>& t) {
  t.Field("HeadingText", &GenericPopup::HeadingText);
  t.Field("MessageText", &GenericPopup::MessageText);
  t.Field("ToolImage", &GenericPopup::ToolImage);
  t.Field("YesButton", &GenericPopup::YesButton);
  t.Field("NoButton", &GenericPopup::NoButton);
  t.Field("PopUpPanel", &GenericPopup::PopUpPanel);
  t.Field("HeadingText1", &GenericPopup::HeadingText1);
  t.Field("MessageText1", &GenericPopup::MessageText1);
  t.Field("PopUpPanel1", &GenericPopup::PopUpPanel1);
  t.Field("okButton", &GenericPopup::okButton);
  t.Field("EnglishTexts", &GenericPopup::EnglishTexts);
  t.Field("ChineseTexts", &GenericPopup::ChineseTexts);
}

// The first popup to wake takes the slot and marks itself as holder. A later one returns early, so
// its OnDestroy leaves the slot alone.
void GenericPopup::Awake() {
  if (instance) return;
  instance.Offer(this);
  holder_ = true;
}

void GenericPopup::OnDestroy() {
  if (holder_) instance.Release(this);
}

// Compares the whole text with the English entries and takes the first match. The shorter list
// bounds the search, so an English entry without a partner leaves the text as it is.
std::string GenericPopup::Localized(const std::string& text) const {
  if (!LanguageManager::IsChinese()) return text;
  for (size_t i = 0; i < EnglishTexts.size() && i < ChineseTexts.size(); ++i)
    if (EnglishTexts[i] == text) return ChineseTexts[i];
  return text;
}

// A widget that is not set is skipped, and an empty callback adds no action to its button.
void GenericPopup::ShowPopup(const std::string& heading, const std::string& msg,
                             std::shared_ptr<core::Sprite> spite, std::function<void()> yesCallBack,
                             std::function<void()> noCallback) {
  if (core::Text* t = HeadingText.Get()) t->SetText(Localized(heading));
  if (core::Text* t = MessageText.Get()) t->SetText(Localized(msg));
  if (core::Image* i = ToolImage.Get()) i->SetSprite(std::move(spite));
  // Only the actions of earlier calls go; the scene's own bindings stay.
  yesAction_.Reset();
  noAction_.Reset();
  if (core::Button* b = YesButton.Get(); b && yesCallBack) yesAction_ = b->onClick.Subscribe(std::move(yesCallBack));
  if (core::Button* b = NoButton.Get(); b && noCallback) noAction_ = b->onClick.Subscribe(std::move(noCallback));
  if (core::SceneObject* p = PopUpPanel.Get()) p->SetActive(true);
}

void GenericPopup::HidePopUp() {
  if (core::SceneObject* p = PopUpPanel.Get()) p->SetActive(false);
}

void GenericPopup::ShowMessagePopup(const std::string& heading, const std::string& msg) {
  if (core::Text* t = HeadingText1.Get()) t->SetText(Localized(heading));
  if (core::Text* t = MessageText1.Get()) t->SetText(Localized(msg));
  if (core::SceneObject* p = PopUpPanel1.Get()) p->SetActive(true);
  // Every call adds one more closing action; they all do the same.
  if (core::Button* b = okButton.Get()) {
    // The action keeps its own Ref and looks the panel up at the tap, so a panel gone by then is
    // skipped.
    core::Ref<core::SceneObject> panel = PopUpPanel1;
    b->onClick.Subscribe(*this, [panel] {
      if (core::SceneObject* p = panel.Get()) p->SetActive(false);
    });
  }
}

}  // namespace services
