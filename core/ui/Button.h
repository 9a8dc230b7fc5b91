#pragma once
// A pressable button. Code listens on onClick; listeners written in a scene
// live apart in sceneListeners, so code can clear its own without touching
// the scene's. A non-interactable button sends nothing.
#include <functional>
#include <vector>

#include "core/scene/Event.h"
#include "core/ui/Selectable.h"

namespace core {

class Button : public Selectable, public IPointerClickHandler {
 public:
  static void Describe(TypeBuilder<Button>& t);
  Event<> onClick;
  // Run before onClick's subscribers, in order.
  std::vector<std::function<void()>> sceneListeners;

  void OnPointerClick(PointerEventData& e) override;
  // Clicks the button from code (scripts, keyboard): same checks as a tap.
  void Press();
};

}  // namespace core
