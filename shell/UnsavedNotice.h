#pragma once
// Tells the player, once, that this device cannot keep her progress (the
// preference file cannot be read, or the data folder cannot be written). The
// texts are the scene's; the message panel shows them for showSeconds.
#include <string>

#include "core/scene/Component.h"

namespace shell {

class UnsavedNotice : public core::Component {
 public:
  static void Describe(core::TypeBuilder<UnsavedNotice>& t);
  std::string chineseText;
  std::string englishText;
  float showSeconds = 6.0f;

  void Update() override;
};

}  // namespace shell
