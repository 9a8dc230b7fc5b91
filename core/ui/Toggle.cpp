#include "core/ui/Toggle.h"

#include "core/scene/SceneObject.h"
#include "core/ui/Graphic.h"
#include "core/ui/ToggleGroup.h"

namespace core {

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = registered_.Get(); old && old != g) old->Unregister(this);
  registered_.Reset();
  group.Reset(g);
  if (g && IsActiveAndEnabled()) {
    g->Register(this);
    registered_.Reset(g);
    if (isOn) g->NotifyOn(this, true);
  }
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
  // The group may be set after the toggle woke (data files resolve
  // references late), so registration also happens on a late SetGroup.
  if (group) SetGroup(group.Get());
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = registered_.Get()) g->Unregister(this);
  registered_.Reset();
  Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

void Toggle::Set(bool on, bool notify) {
  // Registration may be late when the group came from a data file.
  if (group.Get() != registered_.Get() && IsActiveAndEnabled()) SetGroup(group.Get());
  bool was = isOn;
  isOn = on;
  ToggleGroup* g = registered_.Get();
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // A group without allowSwitchOff keeps its last toggle on.
    if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn = true;
      if (!was) g->NotifyOn(this, notify);
    }
  }
  ShowGraphic();
  if (!notify || isOn == was) return;
  Ref<Component> self(this);
  bool value = isOn;
  auto listeners = sceneListeners;
  for (auto& fn : listeners)
    if (fn) fn(value);
  if (!self) return;
  onValueChanged.Raise(value);
}

void Toggle::ShowGraphic() {
  if (SceneObject* g = graphic.Get()) g->SetActive(isOn);
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  DescribeSelectable(t);
  t.Field("isOn", &Toggle::isOn);
  t.Field("group", &Toggle::group);
  t.Field("graphic", &Toggle::graphic);
}

}  // namespace core
