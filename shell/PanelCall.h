#pragma once
// A button in a panel template that calls one of the panel's numbered
// operations: the sign-in day buttons call "Sign" with their day, the unlock
// shop's items "UnLock" and "Use" with their index. Listeners written in data
// files take no arguments, so the number rides on this component.
#include <string>
#include <string_view>

#include "core/scene/Component.h"

namespace shell {

// A panel that takes numbered calls from its template's buttons.
class PanelCallTarget {
 public:
  virtual ~PanelCallTarget() = default;
  // False when the panel has no operation of that name.
  virtual bool OnPanelCall(std::string_view call, int value) = 0;
};

class PanelCall : public core::Component {
 public:
  static void Describe(core::TypeBuilder<PanelCall>& t);
  std::string call;
  int value = 0;

  // Listens to the Button on the same object.
  void Start() override;
  // Hands the call to the nearest target at or above this object.
  void Run();
};

}  // namespace shell
