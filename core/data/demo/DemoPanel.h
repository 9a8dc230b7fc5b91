#pragma once
// The demo panel of the data-file format: a button and a text; each tap on
// the button writes `tappedText` into the text, with "{n}" replaced by the
// number of taps so far. The demo scene and the script tests use it.
#include <string>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"

namespace core {

class DemoPanel : public Component {
 public:
  Ref<Button> button;
  Ref<Text> label;
  std::string tappedText = "Tapped {n}";
  int taps = 0;

  void Awake() override;
  void OnTap();
};

}  // namespace core
