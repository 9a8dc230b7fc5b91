#pragma once
// The service-information view: shows the logout, privacy, more-games and
// mail items the host's channel asks for, and runs the exit button.
#include <string>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Text.h"
#include "host/ChannelObj.h"

namespace frontend {

class InFoScript : public core::Component {
 public:
  static void Describe(core::TypeBuilder<InFoScript>& t);
  core::Ref<core::SceneObject> SHOWEX;
  core::Ref<core::SceneObject> SHOWLOG;
  core::Ref<core::SceneObject> YINSIcl;
  core::Ref<core::SceneObject> MOREGAME;
  core::Ref<core::Text> email;
  core::Ref<core::SceneObject> EMAil;

  void Start() override;
  void ShowExit(bool ignored);
  void ShowExit() { ShowExit(false); }  // for the exit button's binding
  void ShowMail(bool) {}
  void ShowLogOut(bool) {}
  void YSCL(bool) {}
  void MoreGs(bool) {}

  // Applies one channel record to the items.
  void Apply(const host::ChannelObj& channel);
  // "客服邮箱:" or "email:" followed by the address.
  static std::string MailLine(const std::string& mail);
};

}  // namespace frontend
