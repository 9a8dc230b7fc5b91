#include "frontend/JPrivacyPolicy.h"

#include <string>

#include "core/data/Registry.h"
#include "core/platform/Device.h"
#include "core/scene/Scene.h"
#include "core/store/Preferences.h"
#include "host/ClientIdeSystem.h"
#include "host/OutsideGate.h"
#include "maker/ConsentScript.h"

namespace frontend {

void JPrivacyPolicy::Describe(core::TypeBuilder<JPrivacyPolicy>& t) {
  t.Field("view", &JPrivacyPolicy::view);
  t.Method("openGame", &JPrivacyPolicy::openGame);
  t.Method("onEnter", &JPrivacyPolicy::onEnter);
  t.Method("showPP", &JPrivacyPolicy::showPP);
  t.Method("onExit", &JPrivacyPolicy::onExit);
}

void JPPDetails::Describe(core::TypeBuilder<JPPDetails>& t) {
  t.Field("contetText", &JPPDetails::contetText);
  t.Field("View", &JPPDetails::View);
  t.Field("scrollView", &JPPDetails::scrollView);
  t.Method("show", &JPPDetails::show);
  t.Method("hide", &JPPDetails::hide);
}

void JPrivacyPolicy::FitCanvas(core::CanvasScaler& scaler, core::Vector2 screen) {
  bool landscape = screen.x > screen.y;
  scaler.uiScaleMode = core::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = landscape ? core::Vector2{1024, 576} : core::Vector2{576, 1024};
  scaler.matchWidthOrHeight = landscape ? 1.0f : 0.0f;
}

void JPrivacyPolicy::Start() {
  if (core::SceneObject* v = view.Get()) v->SetActive(false);
  if (auto* scaler = Object().GetComponent<core::CanvasScaler>()) FitCanvas(*scaler, core::Device::ScreenSize());
  // The launch never waits for the agreement view, but nothing that can
  // show an advertisement may run before the advertising consent dialog of
  // a first start is answered.
  auto* consent = core::SceneObject::FindObjectOfType<maker::ConsentScript>();
  if (consent && maker::ConsentScript::showConsent()) {
    consent->answered.Subscribe(*this, [this] { openGame(); });
    return;
  }
  openGame();
}

void JPrivacyPolicy::openGame() { core::Scenes::LoadScene(1); }

void JPrivacyPolicy::onEnter() {
  core::Preferences::SetString(kAgreeKey, kAgreed);
  core::Preferences::Save();
  openGame();
}

// The policy is a page outside the game: behind the grown-up gate.
void JPrivacyPolicy::showPP() {
  host::OutsideGate::Pass([] { host::ClientIdeSystem::Control("YinSiZhengCe"); });
}

void JPrivacyPolicy::onExit() { host::ClientIdeSystem::Control("ADShowQuit"); }

void JPPDetails::show() {
  core::Ref<JPPDetails> self(this);
  host::ClientIdeSystem::Control("YinSiZhengCeVal", host::ClientIdeSystem::TextCallback([self](std::string t) {
    JPPDetails* d = self.Get();
    if (!d) return;  // the viewer went with its scene
    // "-1": the host has no text; the viewer opens with what it held.
    if (t != "-1")
      if (core::Text* text = d->contetText.Get()) text->SetText(std::move(t));
    if (core::SceneObject* v = d->View.Get()) v->SetActive(true);
    if (core::ScrollView* s = d->scrollView.Get()) s->SetVerticalNormalizedPosition(1);
  }));
}

void JPPDetails::hide() {
  if (core::SceneObject* v = View.Get()) v->SetActive(false);
}

}  // namespace frontend
