#pragma once
// A shell effect played through BKMusic each time its object is shown (a
// prize notice's jingle), at the level of the settings panel's sound slider.
#include <string>

#include "core/scene/Component.h"

namespace services {

class ShellSound : public core::Component {
 public:
  static void Describe(core::TypeBuilder<ShellSound>& t);
  std::string res;  // resource path, e.g. "Sounds/Win"

  void OnEnable() override;
};

}  // namespace services
