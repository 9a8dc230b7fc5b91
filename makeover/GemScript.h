#pragma once
// Sits on every placed gem: the gem follows a dragging finger and removes
// itself after a long press that began on it (a press that drags the gem
// does not count). Scene controls show `content`
// while the gem is selected.
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Handlers.h"

namespace makeover {

class GemScript : public core::Component,
                  public core::IPointerDownHandler,
                  public core::IDragHandler,
                  public core::ISelectHandler,
                  public core::IDeselectHandler {
 public:
  static void Describe(core::TypeBuilder<GemScript>& t);
  core::Ref<core::SceneObject> content;  // shown while the gem is selected
  float holdTime = 0.8f;                 // seconds of pressing that remove the gem
  float acumTime = 0;                    // seconds pressed so far

  // Removes the gem's own object (a gem the controller placed is hidden
  // instead, and its removal can be undone).
  void Delete();

  void OnPointerDown(core::PointerEventData& e) override;
  void OnDrag(core::PointerEventData& e) override;
  void OnSelect(core::PointerEventData& e) override;
  void OnDeselect(core::PointerEventData& e) override;
  void Update() override;

 private:
  // The finger whose press began on this gem; only it counts toward the
  // hold, so a finger held elsewhere (painting, say) never removes gems.
  int pressedFinger_ = -1;
};

}  // namespace makeover
