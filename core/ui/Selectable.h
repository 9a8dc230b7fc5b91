#pragma once
// Base of the interactive widgets: interactable flag, visual state (normal,
// highlighted, pressed, selected, disabled) and its feedback on a target
// picture (colour tint) or on the widget's scale.
#include "core/data/Registry.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/EnumField.h"
#include "core/ui/Handlers.h"

namespace core {

class Graphic;

enum class Transition { None = 0, ColorTint = 1, Scale = 2 };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
MAKEOVER_ENUM_FIELD(Transition, "a transition", "None", "ColorTint", "Scale");

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  static void Describe(TypeBuilder<Selectable>& t);
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  // Tinted picture; the picture on the widget's own object when unset.
  Ref<Graphic> targetGraphic;
  // Colour tint: multiplied into the target's own colour.
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // real seconds
  // Scale feedback: factors of the widget's scale when it first woke.
  float highlightedScale = 1.0f;
  float pressedScale = 0.92f;
  float disabledScale = 1.0f;

  // interactable, and no opacity group above says otherwise.
  bool IsInteractable() const;
  void SetInteractable(bool on);
  SelectionState CurrentState() const;
  bool IsPressed() const { return pressed_; }
  bool IsHighlighted() const { return hovered_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(PointerEventData& e) override;
  void OnDeselect(PointerEventData& e) override;

 protected:
  // Re-applies the feedback for the current state (instantly when asked).
  void UpdateState(bool instant = false);
  Graphic* Target() const;

 private:
  void StartTint(Color tint, bool instant);
  void WriteTint();
  void ApplyScale(float factor);

  bool pressed_ = false, hovered_ = false, selected_ = false;
  bool wasInteractable_ = true;
  // Tint bookkeeping: the target's own colour, the tint shown and the colour
  // last written (a different colour means code changed it meanwhile).
  Ref<Graphic> tinted_;
  Color baseColor_{1, 1, 1, 1};
  Color written_{1, 1, 1, 1};
  Color tintShown_{1, 1, 1, 1}, tintFrom_{1, 1, 1, 1}, tintTo_{1, 1, 1, 1};
  float tintElapsed_ = 0;
  bool fading_ = false;
  Vector3 baseScale_{1, 1, 1};
  bool scaled_ = false;
};

// The Selectable fields for a data file; derived widgets call it from their
// own registration (registration order across files is not fixed).
template <class T>
void DescribeSelectable(TypeBuilder<T>& t) {
  t.Field("interactable", &Selectable::interactable);
  t.Field("transition", &Selectable::transition);
  t.Field("targetGraphic", &Selectable::targetGraphic);
  t.Field("normalColor", &Selectable::normalColor);
  t.Field("highlightedColor", &Selectable::highlightedColor);
  t.Field("pressedColor", &Selectable::pressedColor);
  t.Field("selectedColor", &Selectable::selectedColor);
  t.Field("disabledColor", &Selectable::disabledColor);
  t.Field("colorMultiplier", &Selectable::colorMultiplier);
  t.Field("fadeDuration", &Selectable::fadeDuration);
  t.Field("highlightedScale", &Selectable::highlightedScale);
  t.Field("pressedScale", &Selectable::pressedScale);
  t.Field("disabledScale", &Selectable::disabledScale);
}

}  // namespace core
