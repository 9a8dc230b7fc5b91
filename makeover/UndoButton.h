#pragma once
// The makeover's undo button: a tap takes back the newest action. With
// nothing to take back it cannot be pressed and shows faded, so a child
// sees at a glance that there is nothing left.
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Button.h"
#include "core/ui/OpacityGroup.h"

namespace makeover {

class UndoButton : public core::Component {
 public:
  static void Describe(core::TypeBuilder<UndoButton>& t);
  core::Ref<core::Button> button;       // empty: the button on this object
  core::Ref<core::OpacityGroup> group;  // what fades; empty: the group on this object
  float disabledAlpha = 0.35f;

  void Start() override;
  void Update() override;

 private:
  void Show(bool can);
  core::Subscription click_;
  int shown_ = -1;  // what the button shows: -1 not yet, 0 disabled, 1 enabled
};

}  // namespace makeover
