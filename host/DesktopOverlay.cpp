/*
 * Connects the desktop host's state with the parts on screen, in both directions. Update looks up
 * the DesktopHost in the host chain, advances its countdowns and redraws when its revision differs
 * from the one drawn last; LateUpdate repeats only that check. Clicks go the other way: the
 * handlers bound in Start call the host, and a later refresh draws the state that leaves.
 */
#include "host/DesktopOverlay.h"

#include <cmath>

#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/time/Time.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "core/scene/Show.h"
#include "host/DesktopHost.h"

namespace host {

void DesktopOverlay::Describe(core::TypeBuilder<DesktopOverlay>& t) {
  t.Field("modal", &DesktopOverlay::modal);
  t.Field("toast", &DesktopOverlay::toast);
  t.Field("native", &DesktopOverlay::native);
  t.Field("title", &DesktopOverlay::title);
  t.Field("body", &DesktopOverlay::body);
  t.Field("toastText", &DesktopOverlay::toastText);
  t.Field("nativeText", &DesktopOverlay::nativeText);
  t.Field("closeVideo", &DesktopOverlay::closeVideo);
  t.Field("closeScreen", &DesktopOverlay::closeScreen);
  t.Field("yes", &DesktopOverlay::yes);
  t.Field("no", &DesktopOverlay::no);
}

// When the template gives no object, or one without this component, a bare object carries the
// component instead. Its part references are then empty, and Start, Say and Label pass over them.
core::SceneObject* DesktopOverlay::Create() {
  if (!core::Engine::Exists()) return nullptr;
  core::SceneObject* obj = core::Templates::Instantiate("host/DesktopOverlay");
  if (!obj || !obj->GetComponent<DesktopOverlay>()) {
    if (obj) core::SceneObject::Destroy(obj);
    obj = core::SceneObject::Create("DesktopHostOverlay");
    obj->AddComponent<DesktopOverlay>();
  }
  obj->DontDestroyOnLoad();
  return obj;
}

namespace {

void Say(const core::Ref<core::Text>& t, std::string s) {
  if (auto* p = t.Get()) p->SetText(std::move(s));
}
void Label(const core::Ref<core::Button>& b, std::string s) {
  if (auto* p = b.Get())
    if (auto* t = p->Object().GetComponentInChildren<core::Text>(true)) t->SetText(std::move(s));
}

}  // namespace

void DesktopOverlay::Start() {
  // The host is looked up at each click, not captured here, so a host installed after Start still
  // gets the call and no pointer to an old one is kept.
  auto on = [this](const core::Ref<core::Button>& b, auto action) {
    if (auto* p = b.Get())
      Keep(p->onClick.Subscribe([action] {
        if (auto* h = FindHost<DesktopHost>()) action(*h);
      }));
  };
  on(closeVideo, [](DesktopHost& h) { h.CloseVideo(); });
  on(closeScreen, [](DesktopHost& h) { h.CloseScreen(); });
  on(yes, [](DesktopHost& h) { h.Confirm(true); });
  on(no, [](DesktopHost& h) { h.Confirm(false); });
}

void DesktopOverlay::Update() {
  DesktopHost* host = FindHost<DesktopHost>();
  if (!host) return;
  // Ticks first, so that what a countdown changes is drawn in this same frame.
  host->Tick(core::Time::UnscaledDeltaTime());
  RefreshIfChanged(*host);
}

void DesktopOverlay::LateUpdate() {
  if (DesktopHost* host = FindHost<DesktopHost>()) RefreshIfChanged(*host);
}

void DesktopOverlay::RefreshIfChanged(const DesktopHost& host) {
  // shown_ starts at 0, so a host still at revision 0 leaves the parts as they are.
  if (host.Revision() == shown_) return;
  shown_ = host.Revision();
  Refresh(host);
}

void DesktopOverlay::Refresh(const DesktopHost& host) {
  using S = DesktopHost::Screen;
  const DesktopHost::State& s = host.GetState();
  core::Show(modal, s.screen != S::None);
  core::Show(closeVideo, s.screen == S::Video);
  core::Show(closeScreen, s.screen == S::Interstitial || s.screen == S::Privacy);
  core::Show(yes, s.screen == S::ConfirmQuit || s.screen == S::ConfirmLogout);
  core::Show(no, s.screen == S::ConfirmQuit || s.screen == S::ConfirmLogout);
  Label(closeVideo, host.Say("close"));
  Label(closeScreen, host.Say("close"));
  Label(yes, host.Say("yes"));
  Label(no, host.Say("no"));
  switch (s.screen) {
    case S::Video:
      // Rounded up: 4.2 seconds left reads 5, and 0 appears only once no time is left.
      Say(title, host.Say("videoTitle") + " " + std::to_string(static_cast<int>(std::ceil(s.videoLeft))));
      Say(body, s.body);
      break;
    case S::Interstitial: Say(title, host.Say("interstitialTitle")); Say(body, s.body); break;
    case S::Privacy: Say(title, host.Say("privacyTitle")); Say(body, s.body); break;
    case S::ConfirmQuit: Say(title, host.Say("quitTitle")); Say(body, s.body); break;
    case S::ConfirmLogout: Say(title, host.Say("logoutTitle")); Say(body, s.body); break;
    case S::None: break;
  }
  core::Show(toast, !s.toasts.empty());
  // Only the oldest entry is shown; front() needs the check, as it is undefined on an empty list.
  if (!s.toasts.empty()) Say(toastText, s.toasts.front());
  core::Show(native, !s.native.empty());
  Say(nativeText, s.native);
}

}  // namespace host
