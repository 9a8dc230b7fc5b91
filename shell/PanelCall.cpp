/*
 * Turns a button click into a named, numbered call and carries it up the object tree.
 */
#include "shell/PanelCall.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/util/Log.h"

namespace shell {

void PanelCall::Describe(core::TypeBuilder<PanelCall>& t) {
  t.Field("call", &PanelCall::call);
  t.Field("value", &PanelCall::value);
}

void PanelCall::Start() {
  if (auto* b = Object().GetComponent<core::Button>()) b->onClick.Subscribe(*this, [this] { Run(); });
  else core::Log::Warning("PanelCall on " + Object().Path() + ": no button to listen to");
}

// The search starts at the button's own object and climbs parent by parent. A target that returns
// false does not end it, so an outer panel can still take a call that an inner one does not know.
void PanelCall::Run() {
  for (core::SceneObject* o = &Object(); o; o = o->Parent())
    for (core::Component* c : o->GetComponents<core::Component>())
      if (auto* target = dynamic_cast<PanelCallTarget*>(c))
        if (target->OnPanelCall(call, value)) return;
  core::Log::Warning("PanelCall on " + Object().Path() + ": no panel takes \"" + call + "\"");
}

}  // namespace shell
