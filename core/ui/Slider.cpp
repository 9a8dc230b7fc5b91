/*
 * Maps a pointer position on a track to a value in a range, and the value back to anchors or a
 * fill amount. A press or drag goes through UpdateDrag to a fraction from 0 to 1, then through
 * SetNormalizedValue to Set, which clamps, redraws and tells the listeners. UpdateVisuals and
 * UpdateDrag apply the same axis and reversal, so the handle follows the pointer in each
 * direction.
 */
#include "core/ui/Slider.h"

#include <cmath>

#include "core/scene/SceneObject.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Graphic.h"
#include "core/ui/Image.h"

namespace core {
float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN and infinities become the lower bound, as clamping would let NaN through.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::NormalizedValue() const {
  if (std::fabs(maxValue - minValue) < 1e-12f) return 0;
  // Also works for a range that runs downwards: from 10 to 0, the value 2 gives -8 / -10 = 0.8.
  return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, Clamp01(n))); }

void Slider::Set(float v, bool notify) {
  float before = Value();
  value = Clamp(v);
  UpdateVisuals();
  if (!notify || value == before) return;
  // A listener may destroy this slider or change the listener list, so the loop runs on copies and
  // the event is raised only if the slider still exists.
  Ref<Component> self(this);
  float now = value;
  auto listeners = sceneListeners;
  for (auto& fn : listeners)
    if (fn) fn(now);
  if (!self) return;
  onValueChanged.Raise(now);
}

void Slider::SetMinValue(float v) {
  if (minValue == v) return;
  float keep = value;
  minValue = v;
  Set(keep, true);
}

void Slider::SetMaxValue(float v) {
  if (maxValue == v) return;
  float keep = value;
  maxValue = v;
  Set(keep, true);
}

void Slider::SetWholeNumbers(bool on) {
  if (wholeNumbers == on) return;
  float keep = value;
  wholeNumbers = on;
  Set(keep, true);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  value = Clamp(value);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = NormalizedValue();
  int axis = Axis();
  // RightToLeft at n = 0.25 puts the handle at 0.75, and the fill spans the anchors 0.75 to 1. A
  // Filled image takes n itself, without the reversal.
  float at = Reversed() ? 1 - n : n;
  if (SceneObject* fill = fillRect.Get()) {
    Image* img = fill->GetComponent<Image>();
    if (img && img->type == ImageType::Filled) {
      img->fillAmount = n;
    } else {
      // The fill spans from the start edge to the value across the whole width.
      LayoutRect& l = fill->GetTransform().Layout();
      l.anchorMin = {0, 0};
      l.anchorMax = {1, 1};
      if (Reversed()) AxisOf(l.anchorMin, axis) = at;
      else AxisOf(l.anchorMax, axis) = at;
    }
  }
  if (SceneObject* handle = handleRect.Get()) {
    LayoutRect& l = handle->GetTransform().Layout();
    l.anchorMin = {0, 0};
    l.anchorMax = {1, 1};
    AxisOf(l.anchorMin, axis) = at;
    AxisOf(l.anchorMax, axis) = at;
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // The handle moves inside its parent's rectangle (or the fill's parent's).
  SceneObject* track = nullptr;
  if (SceneObject* h = handleRect.Get()) track = h->Parent();
  if (!track)
    if (SceneObject* f = fillRect.Get()) track = f->Parent();
  if (!track) return;
  const Transform& rect = track->GetTransform();
  Vector2 local;
  if (!EventSystem::ScreenToLocal(rect, e.position, e.pressEventCamera, local)) return;
  Rect r = rect.LocalRect();
  int axis = Axis();
  float size = AxisOf(r.size(), axis);
  if (size <= 0) return;
  // On a track from -100 to 100, a pointer at 50 with a grab offset of 10 gives (50 + 100 - 10) /
  // 200 = 0.7.
  float n = Clamp01((AxisOf(local - r.min() - offset_, axis)) / size);
  SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // Clears the offset of an earlier grab, which would otherwise shift a press beside the handle.
  offset_ = {0, 0};
  // Grabbing the handle keeps it where the finger took hold; elsewhere it jumps there.
  if (SceneObject* h = handleRect.Get()) {
    Vector2 local;
    const Transform& ht = h->GetTransform();
    if (EventSystem::ScreenToLocal(ht, e.position, e.pressEventCamera, local) && ht.LocalRect().Contains(local)) {
      // Returning before UpdateDrag leaves the value alone until the pointer moves.
      offset_ = local;
      return;
    }
  }
  UpdateDrag(e);
}

// Lets the handle follow small movements at once instead of waiting for the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  // Checked again here because the slider may have been disabled since the press.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  DescribeSelectable(t);
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("direction", &Slider::direction);
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("value", &Slider::value);
}

}  // namespace core
