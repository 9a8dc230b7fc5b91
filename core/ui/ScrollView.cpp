/*
 * Moves a content object behind a viewport by dragging, gliding and springing back. Positions and
 * bounds are all compared in the view's local space. Drag events place the content directly;
 * LateUpdate then measures the drag speed, or moves released content, and reports changes to
 * listeners. CalculateOffset is the shared edge rule: it gives the correction that closes a gap
 * between content and view.
 */
#include "core/ui/ScrollView.h"

#include <cmath>
#include <limits>

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/time/Time.h"
#include "core/ui/EventSystem.h"
#include "core/ui/RectMask.h"

namespace core {
namespace {

// How far content dragged past an edge really moves: less and less the
// further it goes, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float s = std::fabs(overStretching) * 0.55f / viewSize + 1;
  // With a view of 100 and a pull of 100, s is 1.55 and the result about 35.5.
  return (1 - 1 / s) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards `target` (smoothTime ~ seconds to arrive).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) and stays stable for long frames.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

SceneObject* ScrollView::View() const {
  if (SceneObject* v = viewport.Get()) return v;
  return &Object();
}

ScrollView::Bounds ScrollView::ViewBounds() const {
  Rect r = View()->GetTransform().LocalRect();
  return {r.min(), r.max()};
}

// Transforms each corner separately, so scaled or rotated content still yields an upright box.
// Missing content, or a view that cannot be inverted, gives the view's own bounds, which means
// nothing to scroll.
ScrollView::Bounds ScrollView::ContentBounds() const {
  SceneObject* c = content.Get();
  if (!c) return ViewBounds();
  const Transform& view = View()->GetTransform();
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (Vector2 w : c->GetTransform().WorldCorners()) {
    Vector2 l;
    if (!view.InverseTransformPoint(w, l)) return ViewBounds();
    lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
    hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
  }
  // Content smaller than the view behaves as if it were view-sized, placed by its pivot.
  Bounds v = ViewBounds();
  Vector2 pivot = c->GetTransform().Layout().pivot;
  for (int a = 0; a < 2; ++a) {
    float excess = AxisOf(v.size(), a) - (AxisOf(hi, a) - AxisOf(lo, a));
    if (excess > 0) {
      // The pivot shares out the spare room: content 100 high in a view of 300 has an excess of
      // 200, and with pivot y = 1 all of it goes below, so the content hangs from the top.
      float shift = excess * AxisOf(pivot, a);
      AxisOf(lo, a) -= shift;
      AxisOf(hi, a) += excess - shift;
    }
  }
  return {lo, hi};
}

// Correction needed after the content has moved by `delta`. For a view of 0..100 and content of
// 0..300, a delta of +20 opens a gap of 20 on the left and gives -20. The bounds are at least
// view-sized, so only one edge per axis can show a gap.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
  Vector2 offset{0, 0};
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds v = ViewBounds(), b = ContentBounds();
  Vector2 lo = b.min + delta, hi = b.max + delta;
  if (horizontal) {
    if (lo.x > v.min.x) offset.x = v.min.x - lo.x;
    else if (hi.x < v.max.x) offset.x = v.max.x - hi.x;
  }
  if (vertical) {
    if (hi.y < v.max.y) offset.y = v.max.y - hi.y;
    else if (lo.y > v.min.y) offset.y = v.min.y - lo.y;
  }
  return offset;
}

Vector2 ScrollView::ContentPosition() const {
  SceneObject* c = content.Get();
  if (!c) return {0, 0};
  Vector2 l;
  if (!View()->GetTransform().InverseTransformPoint(c->GetTransform().Position().xy(), l)) return {0, 0};
  return l;
}

void ScrollView::SetContentPosition(Vector2 p) {
  SceneObject* c = content.Get();
  if (!c) return;
  Vector2 now = ContentPosition();
  // A locked axis keeps its present coordinate, whoever asks for the move.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p == now) return;
  Transform& ct = c->GetTransform();
  Vector2 w = View()->GetTransform().TransformPoint(p);
  ct.SetPosition({w.x, w.y, ct.Position().z});
}

void ScrollView::MoveContent(Vector2 delta) { SetContentPosition(ContentPosition() + delta); }

Vector2 ScrollView::NormalizedPosition() const {
  Bounds v = ViewBounds(), b = ContentBounds();
  Vector2 n{0, 0};
  for (int a = 0; a < 2; ++a) {
    float hidden = AxisOf(b.size(), a) - AxisOf(v.size(), a);
    // When nothing is hidden the division would fail, so the answer is just 0 or 1. Otherwise, a
    // view of 0..100 over content of -50..250 hides 200 and gives 50 / 200 = 0.25.
    if (hidden <= 0.001f) AxisOf(n, a) = AxisOf(v.min, a) > AxisOf(b.min, a) + 0.001f ? 1.0f : 0.0f;
    else AxisOf(n, a) = (AxisOf(v.min, a) - AxisOf(b.min, a)) / hidden;
  }
  return n;
}

void ScrollView::SetNormalizedPosition(Vector2 n) {
  SetNormalizedPosition(n.x, 0);
  SetNormalizedPosition(n.y, 1);
}

void ScrollView::SetNormalizedPosition(float value, int axis) {
  if (!content || !std::isfinite(value)) return;
  Bounds v = ViewBounds(), b = ContentBounds();
  float hidden = AxisOf(b.size(), axis) - AxisOf(v.size(), axis);
  // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50
  // before the view's.
  float wantMin = AxisOf(v.min, axis) - value * hidden;
  float delta = wantMin - AxisOf(b.min, axis);
  if (std::fabs(delta) <= 0.01f) return;
  bool keepH = horizontal, keepV = vertical;
  // Code may set a position on an axis the player cannot scroll.
  horizontal = axis == 0;
  vertical = axis == 1;
  Vector2 d{0, 0};
  AxisOf(d, axis) = delta;
  MoveContent(d);
  horizontal = keepH;
  vertical = keepV;
  // Otherwise an earlier glide would carry the content on from the new place.
  AxisOf(velocity_, axis) = 0;
  NotifyIfMoved();
}

void ScrollView::NotifyIfMoved() {
  Vector2 n = NormalizedPosition();
  if (std::fabs(n.x - lastNotified_.x) < 1e-5f && std::fabs(n.y - lastNotified_.y) < 1e-5f) return;
  // Stored before the calls, so a listener that sets the same position again does not cause
  // another round.
  lastNotified_ = n;
  Ref<Component> self(this);
  // A copy, since a listener may change the list; `self` then tells whether one of them destroyed
  // this component.
  auto listeners = sceneListeners;
  for (auto& fn : listeners)
    if (fn) fn(n);
  if (!self) return;
  onValueChanged.Raise(n);
}

void ScrollView::EnsureMask() {
  // The viewport clips the content; a scene that forgot the mask still gets one.
  if (SceneObject* v = viewport.Get(); v && !v->GetComponent<RectMask>()) v->AddComponent<RectMask>();
}

void ScrollView::OnEnable() {
  EnsureMask();
  prevPosition_ = ContentPosition();
  lastNotified_ = NormalizedPosition();
}

void ScrollView::Start() {
  EnsureMask();  // references from a data file arrive after the first enable
  prevPosition_ = ContentPosition();
  lastNotified_ = NormalizedPosition();
}

void ScrollView::OnDisable() {
  dragging_ = false;
  dragPointer_ = -1;
  velocity_ = {0, 0};
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) {
  // A finger on the list stops it gliding.
  velocity_ = {0, 0};
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
  // A second pointer cannot take over a running drag.
  if (!IsActiveAndEnabled() || dragging_) return;
  Vector2 local;
  if (!EventSystem::ScreenToLocal(View()->GetTransform(), e.position, e.pressEventCamera, local)) return;
  dragging_ = true;
  dragPointer_ = e.pointerId;
  pointerStart_ = local;
  contentStart_ = ContentPosition();
}

void ScrollView::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragPointer_ || !IsActiveAndEnabled()) return;
  Vector2 local;
  if (!EventSystem::ScreenToLocal(View()->GetTransform(), e.position, e.pressEventCamera, local)) return;
  // Measured from the start of the drag rather than summed from steps, so content stretched past
  // an edge lines up with the finger again on the way back.
  Vector2 position = contentStart_ + (local - pointerStart_);
  Vector2 offset = CalculateOffset(position - ContentPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    Bounds v = ViewBounds();
    // `position` now sits on the edge; this lets it out again by the damped amount. A pull of 100
    // past the left edge of a 100 wide view shows about 35.5.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, v.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, v.size().y);
  }
  SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData& e) {
  // The velocity is kept, so LateUpdate can glide on.
  if (e.pointerId != dragPointer_) return;
  dragging_ = false;
  dragPointer_ = -1;
}

void ScrollView::LateUpdate() {
  if (!content) return;
  // Unscaled time keeps lists moving when game time is slowed; a zero step is skipped because the
  // speed below divides by it.
  float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  Vector2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (offset != Vector2{0, 0} || velocity_ != Vector2{0, 0})) {
    Vector2 position = ContentPosition();
    for (int a = 0; a < 2; ++a) {
      float& v = AxisOf(velocity_, a);
      if (movementType == MovementType::Elastic && AxisOf(offset, a) != 0) {
        float p = AxisOf(position, a);
        AxisOf(position, a) = SmoothDamp(p, p + AxisOf(offset, a), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.25, half remains after 0.5 seconds.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        AxisOf(position, a) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - ContentPosition());
    SetContentPosition(position);
  }
  Vector2 now = ContentPosition();
  if (dragging_ && inertia) {
    Vector2 fresh = (now - prevPosition_) / dt;
    // Blends over several frames, so one jerky frame does not set the glide, while a finger held
    // still lets the speed fade. A step of 0.1 seconds or more takes the fresh speed whole.
    velocity_ = Vector2::Lerp(velocity_, fresh, std::min(1.0f, dt * 10));
  }
  prevPosition_ = now;
  // Drag handlers do not notify, so their moves are reported here together with glides and moves
  // made by other code.
  NotifyIfMoved();
}

void ScrollView::Describe(TypeBuilder<ScrollView>& t) {
  t.Field("content", &ScrollView::content);
  t.Field("viewport", &ScrollView::viewport);
  t.Field("horizontal", &ScrollView::horizontal);
  t.Field("vertical", &ScrollView::vertical);
  t.Field("movementType", &ScrollView::movementType);
  t.Field("elasticity", &ScrollView::elasticity);
  t.Field("inertia", &ScrollView::inertia);
  t.Field("decelerationRate", &ScrollView::decelerationRate);
}

}  // namespace core
