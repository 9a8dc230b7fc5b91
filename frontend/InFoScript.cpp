/*
 * Fits the information view to what the host's channel record allows. Start asks for the record
 * and Apply turns it into visible items and a mail line; the exit button fetches a record of its
 * own when pressed, so it doesn't rely on the first answer having come.
 */
#include "frontend/InFoScript.h"

#include "core/data/Registry.h"
#include "core/scene/Show.h"
#include "services/LanguageManager.h"
#include "services/MusicManager.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"

namespace frontend {

void InFoScript::Describe(core::TypeBuilder<InFoScript>& t) {
  t.Field("SHOWEX", &InFoScript::SHOWEX);
  t.Field("SHOWLOG", &InFoScript::SHOWLOG);
  t.Field("YINSIcl", &InFoScript::YINSIcl);
  t.Field("MOREGAME", &InFoScript::MOREGAME);
  t.Field("email", &InFoScript::email);
  t.Field("EMAil", &InFoScript::EMAil);
  // The cast picks the overload without arguments; the bare name would be ambiguous.
  t.Method("ShowExit", static_cast<void (InFoScript::*)()>(&InFoScript::ShowExit));
}

std::string InFoScript::MailLine(const std::string& mail) {
  return (services::LanguageManager::IsChinese() ? "客服邮箱:" : "email:") + mail;
}

void InFoScript::Apply(const host::ChannelObj& channel) {
  auto show = [](const core::Ref<core::SceneObject>& o, bool on) { core::Show(o, on); };
  show(SHOWLOG, channel.showLogout);
  show(YINSIcl, channel.ysclBtn);
  show(MOREGAME, channel.moreGames);
  show(EMAil, channel.showMail);
  if (core::Text* t = email.Get()) t->SetText(MailLine(channel.mail));
}

void InFoScript::Start() {
  // The view may be destroyed before the host answers; the reference then yields null and the
  // record is dropped.
  core::Ref<InFoScript> self(this);
  host::ClientIdeSystem::Control("onChannelInfo", host::ClientIdeSystem::ChannelCallback([self](host::ChannelObj c) {
    if (InFoScript* s = self.Get()) s->Apply(c);
  }));
}

void InFoScript::ShowExit(bool) {
  services::MusicManager::PlayClick();
  core::Ref<InFoScript> self(this);
  // As the shell's exit panel: an answer that never comes or cannot be read
  // falls back to the stored configuration.
  host::AdShow::ChannelOrStored([self](host::ChannelObj c) {
    InFoScript* s = self.Get();
    if (!s) return;
    // The channel decides between the game's own exit panel and handing the quit straight to the
    // host.
    if (c.showExit) {
      if (core::SceneObject* o = s->SHOWEX.Get()) o->SetActive(true);
      host::ClientIdeSystem::Control("ADShowNative", "101");
    } else {
      host::ClientIdeSystem::Control("ADShowQuit");
    }
  });
}

}  // namespace frontend
