/*
 * Shows a text and hides itself through UIManager when its delay ends.
 */
#include "shell/MsgPanel.h"

#include "shell/UIManager.h"

namespace shell {

void MsgPanel::Describe(core::TypeBuilder<MsgPanel>& t) {
  DescribeBasePanel(t);
  t.Field("message", &MsgPanel::message);
  t.Method("HideMe", &MsgPanel::HideMe);
}

void MsgPanel::SendMsg(const std::string& msg, float time) {
  if (core::Text* t = message.Get()) t->SetText(msg);
  // The delay counts from this call, not from when the panel was shown.
  Invoke(time, [this] { HideMe(); });
}

void MsgPanel::HideMe() { UIManager::Instance().HidePanel<MsgPanel>(); }

}  // namespace shell
