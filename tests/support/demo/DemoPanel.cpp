/*
 * Counts button taps and writes them into a label: Describe exposes the fields by name to the
 * registry, and Awake connects the button to OnTap.
 */
#include "DemoPanel.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"

namespace demo {

void DemoPanel::Describe(core::TypeBuilder<DemoPanel>& t) {
  t.Field("button", &DemoPanel::button);
  t.Field("label", &DemoPanel::label);
  t.Field("tappedText", &DemoPanel::tappedText);
  t.Field("taps", &DemoPanel::taps);
}

void Register(core::TypeRegistry& types) { types.Add<DemoPanel>(); }

void DemoPanel::Awake() {
  if (core::Button* b = button.Get()) b->onClick.Subscribe(*this, [this] { OnTap(); });
}

void DemoPanel::OnTap() {
  // Counted before the label check, so taps grows without a label too.
  ++taps;
  core::Text* t = label.Get();
  if (!t) return;
  std::string s = tappedText;
  // Replaces the first "{n}" only; text without one is shown unchanged.
  if (size_t at = s.find("{n}"); at != std::string::npos) s.replace(at, 3, std::to_string(taps));
  t->SetText(std::move(s));
}

}  // namespace demo
