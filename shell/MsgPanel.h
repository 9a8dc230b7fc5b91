#pragma once
// A short message that closes itself after a given time.
#include <string>

#include "core/ui/Text.h"
#include "shell/BasePanel.h"

namespace shell {

class MsgPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<MsgPanel>& t);
  core::Ref<core::Text> message;

  void Init() override {}
  // Closes after `time` seconds of game time.
  void SendMsg(const std::string& msg, float time);
  void HideMe();
};

}  // namespace shell
