/*
 * Turns pointer and selection events into one visual state and shows it as a colour tint or a
 * scale. The handlers set or clear a flag and call UpdateState, which picks the state and hands
 * its tint to StartTint or its scale to ApplyScale. Update then advances a running fade through
 * WriteTint. The target's own colour and scale are kept apart from the feedback, so OnDisable can
 * put them back.
 */
#include "core/ui/Selectable.h"

#include "core/scene/SceneObject.h"
#include "core/time/Time.h"
#include "core/ui/Graphic.h"
#include "core/ui/OpacityGroup.h"

namespace core {
namespace {

Color Multiply(Color a, Color b) {
  return {Clamp01(a.r * b.r), Clamp01(a.g * b.g), Clamp01(a.b * b.b), Clamp01(a.a * b.a)};
}

}  // namespace

bool Selectable::IsInteractable() const { return interactable && OpacityGroup::Interactable(Object()); }

void Selectable::SetInteractable(bool on) {
  if (interactable == on) return;
  interactable = on;
  UpdateState();
}

// The order of the checks is the priority: a widget both pressed and hovered reports Pressed, and
// one that can't be interacted with reports Disabled whatever its flags say.
SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return Object().GetComponent<Graphic>();
}

void Selectable::Awake() {
  baseScale_ = GetTransform().LocalScale();
}

void Selectable::OnEnable() {
  // Recorded here so that the next Update sees no change and doesn't restart the feedback just
  // applied instantly.
  wasInteractable_ = IsInteractable();
  UpdateState(true);
}

void Selectable::OnDisable() {
  pressed_ = hovered_ = selected_ = false;
  // Leave the picture and scale as they were without feedback.
  if (Graphic* g = tinted_.Get(); g && g->color == written_) g->color = baseColor_;
  tinted_.Reset();
  fading_ = false;
  if (scaled_) GetTransform().SetLocalScale(baseScale_);
  scaled_ = false;
}

void Selectable::Update() {
  // Polled, since the answer also depends on opacity groups and not just on SetInteractable.
  bool now = IsInteractable();
  if (now != wasInteractable_) {
    wasInteractable_ = now;
    UpdateState();
  }
  if (!fading_) return;
  tintElapsed_ += Time::UnscaledDeltaTime();
  float t = fadeDuration > 0 ? Clamp01(tintElapsed_ / fadeDuration) : 1;
  tintShown_ = Color::Lerp(tintFrom_, tintTo_, t);
  if (t >= 1) fading_ = false;
  WriteTint();
}

void Selectable::UpdateState(bool instant) {
  SelectionState s = CurrentState();
  Color tint = normalColor;
  float scale = 1;
  switch (s) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted: tint = highlightedColor; scale = highlightedScale; break;
    case SelectionState::Pressed: tint = pressedColor; scale = pressedScale; break;
    case SelectionState::Selected: tint = selectedColor; scale = highlightedScale; break;
    case SelectionState::Disabled: tint = disabledColor; scale = disabledScale; break;
  }
  tint = {tint.r * colorMultiplier, tint.g * colorMultiplier, tint.b * colorMultiplier,
          tint.a * colorMultiplier};
  if (transition == Transition::ColorTint) StartTint(tint, instant || fadeDuration <= 0);
  else if (transition == Transition::Scale) ApplyScale(scale);
}

void Selectable::StartTint(Color tint, bool instant) {
  Graphic* g = Target();
  if (!g) return;
  if (tinted_.Get() != g) {
    // A new target: give the old one its colour back; the new one's present colour is its own.
    if (Graphic* old = tinted_.Get(); old && old->color == written_) old->color = baseColor_;
    tinted_.Reset(g);
    baseColor_ = g->color;
    written_ = g->color;
    tintShown_ = {1, 1, 1, 1};
  }
  if (instant) {
    tintShown_ = tint;
    fading_ = false;
    WriteTint();
    return;
  }
  // Starts from the tint now shown, so a fade interrupted halfway continues without a jump.
  tintFrom_ = tintShown_;
  tintTo_ = tint;
  tintElapsed_ = 0;
  fading_ = true;
}

void Selectable::WriteTint() {
  Graphic* g = tinted_.Get();
  if (!g) return;
  // Code changed the colour since we tinted it: that is the new own colour.
  if (g->color != written_) baseColor_ = g->color;
  // Multiplying the own colour, not the current one, keeps tints from piling up: red 0.5 under a
  // tint of 0.78 is 0.39, and under a tint of 1 it is 0.5 again.
  written_ = Multiply(baseColor_, tintShown_);
  g->color = written_;
}

void Selectable::ApplyScale(float factor) {
  Transform& t = GetTransform();
  // The base is read only while no factor is applied; otherwise a scale of 2 pressed to 1.84 would
  // be taken as the new base and shrink further at the next change.
  if (!scaled_) baseScale_ = t.LocalScale();
  scaled_ = factor != 1;
  t.SetLocalScale(baseScale_ * factor);
}

void Selectable::OnPointerDown(PointerEventData&) {
  pressed_ = true;
  UpdateState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  UpdateState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  UpdateState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  UpdateState();
}

void Selectable::OnSelect(PointerEventData&) {
  selected_ = true;
  UpdateState();
}

void Selectable::OnDeselect(PointerEventData&) {
  selected_ = false;
  UpdateState();
}

void Selectable::Describe(TypeBuilder<Selectable>& t) { DescribeSelectable(t); }

}  // namespace core
