#pragma once
// An on/off switch. Clicking flips it; inside a group, switching one on
// switches the others off.
#include <functional>
#include <vector>

#include "core/scene/Event.h"
#include "core/ui/Selectable.h"

namespace core {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  static void Describe(TypeBuilder<Toggle>& t);
  bool isOn = true;
  Ref<ToggleGroup> group;
  // Shown while on (the check mark).
  Ref<SceneObject> graphic;
  Event<bool> onValueChanged;
  std::vector<std::function<void(bool)>> sceneListeners;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  // Moves the toggle into another group (null: none).
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  Ref<ToggleGroup> registered_;  // the group this toggle is listed in
};

}  // namespace core
