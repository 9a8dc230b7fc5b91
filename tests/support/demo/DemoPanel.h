#pragma once
// The demo panel of the data-file format: a button and a text; each tap on
// the button writes `tappedText` into the text, with "{n}" replaced by the
// number of taps so far. The demo scene and the script tests use it; the
// game does not ship it.
#include <string>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"

namespace core {
class TypeRegistry;
}

namespace demo {

class DemoPanel : public core::Component {
 public:
  static void Describe(core::TypeBuilder<DemoPanel>& t);
  core::Ref<core::Button> button;
  core::Ref<core::Text> label;
  std::string tappedText = "Tapped {n}";
  int taps = 0;

  void Awake() override;
  void OnTap();
};

// Adds DemoPanel (programs and tests that play the demo scene).
void Register(core::TypeRegistry& types);

}  // namespace demo
