#include "core/ui/Button.h"

#include "core/ui/Graphic.h"

namespace core {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // A listener may destroy the button or change the lists: run from copies.
  Ref<Component> self(this);
  auto listeners = sceneListeners;
  for (auto& fn : listeners)
    if (fn) fn();
  if (!self) return;
  onClick.Raise();
}

void Button::Describe(TypeBuilder<Button>& t) {
  DescribeSelectable(t);
  t.Field("onClick", &Button::sceneListeners);
}

}  // namespace core
