#pragma once
// Keeps at most one toggle of the group on (exactly one unless
// allowSwitchOff).
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"

namespace core {

class Toggle;

class ToggleGroup : public Component {
 public:
  static void Describe(TypeBuilder<ToggleGroup>& t);
  bool allowSwitchOff = false;

  // The toggles that are on (at most one after the group settled).
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

  void Start() override;
  void OnEnable() override;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  // `t` turned on: the others go off.
  void NotifyOn(Toggle* t, bool notify);
  // Without allowSwitchOff, an empty group gets its first toggle switched on.
  void EnsureValidState();
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace core
