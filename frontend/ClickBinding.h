#pragma once
// Handlers a scene binds to a button or a toggle: the data file lists the
// methods that a click (or a switch of the toggle) calls, in order. Toggle
// handlers read the toggle's state themselves. (Buttons may also carry the
// list themselves, as Button's own "onClick".)
//
//   {"ClickBinding": {"onClick": [{"object": "", "call": "MenuScript.MusicToggle"}]}}
#include <functional>
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Button.h"
#include "core/ui/Toggle.h"

namespace frontend {

class ClickBinding : public core::Component {
 public:
  static void Describe(core::TypeBuilder<ClickBinding>& t);
  core::Ref<core::Button> button;  // empty: the button on this object
  core::Ref<core::Toggle> toggle;  // empty: the toggle on this object
  std::vector<std::function<void()>> onClick;

  void Awake() override;

 private:
  void Run();
};

}  // namespace frontend
