/*
 * Keeps the toggles of a group exclusive. Toggle::Set calls NotifyOn after marking itself on, and
 * NotifyOn calls Set(false) on the others; they stay off because the group already has one on.
 */
#include "core/ui/ToggleGroup.h"

#include <algorithm>

#include "core/data/Registry.h"
#include "core/ui/Toggle.h"

namespace core {

void ToggleGroup::Register(Toggle* t) {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  for (auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyOn(Toggle* t, bool notify) {
  // The copy keeps the loop valid while toggles_ changes.
  auto list = toggles_;  // switching others off may unregister them
  for (auto& r : list) {
    Toggle* other = r.Get();
    if (!other || other == t) continue;
    other->Set(false, notify);
  }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Lifted for the loop, since Toggle::Set would otherwise turn the last toggle back on.
  allowSwitchOff = true;
  auto list = toggles_;
  for (auto& r : list)
    if (Toggle* t = r.Get()) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  auto on = ActiveToggles();
  if (on.size() > 1) {
    // The first in registration order wins: with A and C on, C goes off.
    for (size_t i = 1; i < on.size(); ++i) on[i]->Set(false, true);
  } else if (on.empty() && !allowSwitchOff && !toggles_.empty()) {
    toggles_.front()->Set(true, true);
  }
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnEnable() {
  // Before Start, toggles may still be registering, so the first check is left to Start.
  if (Started()) EnsureValidState();
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

}  // namespace core
