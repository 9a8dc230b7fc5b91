/*
 * Shows or hides service buttons and advertisement icons once the host has told the channel
 * configuration. Start sends "onChannelInfo" with a callback, and the flags of the ChannelObj it
 * receives decide which objects are active. The icon and side-card components apply the answer to
 * their whole kind, while AdShowView touches just the widgets it refers to. Taps travel the other
 * way, through AdShow or straight to ClientIdeSystem as a host command.
 */
#include "host/AdButtons.h"

#include "core/data/Registry.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "host/AdShow.h"
#include "host/ClientIde.h"
#include "host/HostLanguage.h"
#include "host/ClientIdeSystem.h"

namespace host {

void AdIconScripts::Describe(core::TypeBuilder<AdIconScripts>& t) { t.Field("ADICON", &AdIconScripts::ADICON); }
void AdShowSideBar::Describe(core::TypeBuilder<AdShowSideBar>& t) { t.Method("OnClickSideCard", &AdShowSideBar::OnClickSideCard); }
void AdShowView::Describe(core::TypeBuilder<AdShowView>& t) {
  t.Field("iconCamera", &AdShowView::iconCamera);
  t.Field("policyButton", &AdShowView::policyButton);
  t.Field("moreButton", &AdShowView::moreButton);
  t.Field("resButton", &AdShowView::resButton);
  t.Field("emailText", &AdShowView::emailText);
  t.Method("OnClickPolicyButton", &AdShowView::OnClickPolicyButton);
  t.Method("OnClickMoreButton", &AdShowView::OnClickMoreButton);
}
void AdShowNotBtnView::Describe(core::TypeBuilder<AdShowNotBtnView>& t) { t.Field("iconCamera", &AdShowNotBtnView::iconCamera); }

namespace {

// An answer applies to every component of the kind active at that moment; a
// hidden one is not found again, so it stays hidden.
template <class T>
void ShowAll(bool show) {
  for (T* c : core::SceneObject::FindObjectsOfType<T>()) c->Object().SetActive(show);
}

}  // namespace

// The callback captures nothing, so it still works when the asking icon is gone by the time the
// answer arrives. With two active icons two requests go out, and each answer sets both.
void AdShowIcon::Start() {
  ClientIdeSystem::Control("onChannelInfo",
                           ClientIdeSystem::ChannelCallback([](ChannelObj c) { ShowAll<AdShowIcon>(c.showAdIcon); }));
}

void AdIconScripts::Start() {
  ClientIdeSystem::Control("onChannelInfo",
                           ClientIdeSystem::ChannelCallback([](ChannelObj c) { ShowAll<AdIconScripts>(c.showAdIcon); }));
}

void AdShowSideBar::Start() {
  ClientIdeSystem::Control("onChannelInfo", ClientIdeSystem::ChannelCallback(
                                                [](ChannelObj c) { ShowAll<AdShowSideBar>(c.showSideCard); }));
}

void AdShowSideBar::OnClickSideCard() { ClientIdeSystem::Control(ClientIde::onSideBar); }

void AdShowView::Start() {
  // The lambda holds a bare this, so the subscription handed to Keep must not outlive the view.
  if (auto* b = policyButton.Get()) Keep(b->onClick.Subscribe([this] { OnClickPolicyButton(); }));
  if (auto* b = moreButton.Get()) Keep(b->onClick.Subscribe([this] { OnClickMoreButton(); }));
  core::Ref<AdShowView> self(this);
  ClientIdeSystem::Control("onChannelInfo", ClientIdeSystem::ChannelCallback([self](ChannelObj c) {
                             AdShowView* v = self.Get();
                             if (!v) return;  // the view went away while asking
                             // A widget that is not set is skipped, so a scene may leave out a
                             // button or the address line. The parameter is auto because the refs
                             // point to Button and to Text.
                             auto show = [](auto& ref, bool on) {
                               if (auto* w = ref.Get()) w->Object().SetActive(on);
                             };
                             show(v->policyButton, c.ysclBtn);
                             show(v->moreButton, c.moreGames);
                             show(v->resButton, c.showLogout);
                             show(v->emailText, c.showMail);
                             // The text is set whatever showMail says. The parentheses matter: +
                             // binds tighter than ?:, so without them the address would join the
                             // English label alone.
                             if (auto* t = v->emailText.Get()) t->SetText((IsChinese() ? "客服邮箱:" : "Email:") + c.mail);
                           }));
}

void AdShowView::OnClickPolicyButton() { AdShow::AdYscl(); }
void AdShowView::OnClickMoreButton() { AdShow::AdMore(); }

// The odd spelling is the command's name, the same text as ClientIde::iconNative. Changing it here
// would send a different command.
void AdShowNotBtnView::Start() { ClientIdeSystem::Control("showIconNavtive", "0_100"); }

}  // namespace host
