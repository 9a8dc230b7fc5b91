/*
 * Listens to one button or toggle and runs the scene's handler list in order each time it fires.
 */
#include "frontend/ClickBinding.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/util/Log.h"

namespace frontend {

void ClickBinding::Describe(core::TypeBuilder<ClickBinding>& t) {
  t.Field("button", &ClickBinding::button);
  t.Field("toggle", &ClickBinding::toggle);
  t.Field("onClick", &ClickBinding::onClick);
}

void ClickBinding::Awake() {
  // The object's own controls are searched only when both references are empty. A button is tried
  // first, so it wins over a toggle on the same object.
  if (!button && !toggle) {
    button.Reset(Object().GetComponent<core::Button>());
    if (!button) toggle.Reset(Object().GetComponent<core::Toggle>());
  }
  // Only one control is subscribed, even if both references are set.
  if (core::Button* b = button.Get()) b->onClick.Subscribe(*this, [this] { Run(); });
  else if (core::Toggle* t = toggle.Get()) t->onValueChanged.Subscribe(*this, [this](bool) { Run(); });
  else core::Log::Warning("ClickBinding " + Object().Path() + ": no button or toggle to listen to");
}

void ClickBinding::Run() {
  // A handler may load a scene or destroy this object: run from a copy.
  auto handlers = onClick;
  for (auto& fn : handlers)
    if (fn) fn();
}

}  // namespace frontend
