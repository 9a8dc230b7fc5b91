#pragma once
// Base of every shell panel: the shared show and hide animations and the
// button pop-in. A panel is the root of a template "UI/<ClassName>"; its first
// child is the content, and `formTransForm` is the dialog body that the
// animations scale and move.
#include <functional>
#include <vector>

#include "core/data/Registry.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/OpacityGroup.h"

namespace shell {

class BasePanel : public core::Component {
 public:
  bool OpenButtnAnime = false;
  float fadeTime = 1.0f;
  core::Ref<core::SceneObject> rectTransform;
  core::Ref<core::SceneObject> formTransForm;
  std::vector<core::Ref<core::SceneObject>> buttons;
  core::Ref<core::OpacityGroup> canvasGroup;
  core::Ref<core::OpacityGroup> panelCanvasGroup;
  std::function<void()> hideCellBack;
  // The back key: the top panel takes it first and presses `backBtn` (its
  // close, no or resume button); with no such button, or while it is hidden
  // or not interactable, the key does nothing. A panel that is a screen of
  // its own (the home screen, the level overlay) lets it pass to what lies
  // behind with `backKeyPasses`.
  core::Ref<core::Button> backBtn;
  bool backKeyPasses = false;

  // Init, then the button pop-in; once, before the first frame update.
  void Start() override;
  virtual void Init() = 0;
  virtual void ShowPanel();
  virtual void HidePanel(std::function<void()> cellBack);

  // True when the panel took the back key.
  virtual bool OnBackKey();
  // Hidden through the manager and on its way out.
  bool Hiding() const { return hiding_; }

  void PanelFadeIn();
  void PanelFadeOut();
  void ButtonsAnime();

  // Finds or adds the two opacity groups (the panel is being created).
  void Awake() override;

  // Show animation values.
  static constexpr float kPopScale = 1.5f, kPopTime = 0.1f;
  static constexpr float kDipScale = 0.8f, kDipTime = 0.12f;
  static constexpr float kSettleTime = 0.1f;
  static constexpr float kFadeInTime = 0.3f;
  // Hide animation values.
  static constexpr float kDropY = -1100.0f, kDropTime = 0.5f;
  static constexpr float kShrinkTime = 0.3f;
  static constexpr float kFadeOutTime = 0.5f;

 protected:
  // Runs `action` when the button is clicked, for as long as this panel lives.
  void OnClick(const core::Ref<core::Button>& button, std::function<void()> action);
  // The click every shell button plays.
  static void Click();

 private:
  void EnsureGroups();
  bool hiding_ = false;
};

// The BasePanel fields for a data file; each panel type calls it from its own
// registration.
template <class T>
void DescribeBasePanel(core::TypeBuilder<T>& t) {
  t.Field("OpenButtnAnime", &BasePanel::OpenButtnAnime);
  t.Field("fadeTime", &BasePanel::fadeTime);
  t.Field("rectTransform", &BasePanel::rectTransform);
  t.Field("formTransForm", &BasePanel::formTransForm);
  t.Field("buttons", &BasePanel::buttons);
  t.Field("backBtn", &BasePanel::backBtn);
  t.Field("backKeyPasses", &BasePanel::backKeyPasses);
}

}  // namespace shell
