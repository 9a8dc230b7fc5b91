/*
 * Works out where a scene object stands and how large it is by walking up through its parents,
 * with nothing cached, so a read reflects the parents as they are now. An object with a layout
 * keeps no x and y of its own: LocalPosition derives them from the parent's rectangle and the
 * anchors, and SetLocalPosition turns a position back into an anchored offset. World values are
 * built on these local ones.
 */
#include "core/scene/Transform.h"

#include "core/scene/SceneObject.h"

namespace core {

Rect Transform::LocalRect() const {
  Vector2 size{0, 0};
  if (hasRootSize_) {
    // A root size wins over the layout, but the pivot below still comes from the layout.
    size = rootSize_;
  } else if (hasLayout_) {
    size = layout_.sizeDelta;
    if (SceneObject* p = owner_.Parent()) {
      Vector2 parentSize = p->GetTransform().RectSize();
      // Parent 200 wide, anchors 0 to 1 and sizeDelta -20 give 180; with equal anchors sizeDelta
      // is the size itself.
      size = size + Vector2::Scale(layout_.anchorMax - layout_.anchorMin, parentSize);
    }
  } else {
    return {};
  }
  // The pivot is the local origin: 100 wide with pivot 0.5 starts at x = -50.
  return {-layout_.pivot.x * size.x, -layout_.pivot.y * size.y, size.x, size.y};
}

Vector2 Transform::AnchorReference() const {
  SceneObject* p = owner_.Parent();
  if (!p) return {0, 0};
  Rect pr = p->GetTransform().LocalRect();
  Vector2 amin = pr.min() + Vector2::Scale(layout_.anchorMin, pr.size());
  Vector2 amax = pr.min() + Vector2::Scale(layout_.anchorMax, pr.size());
  // The pivot sits at the anchored position relative to the anchor box.
  return {Lerp(amin.x, amax.x, layout_.pivot.x), Lerp(amin.y, amax.y, layout_.pivot.y)};
}

Vector3 Transform::LocalPosition() const {
  if (hasLayout_ && !hasRootSize_) {
    Vector2 p = AnchorReference() + layout_.anchoredPosition;
    return {p.x, p.y, position_.z};
  }
  return position_;
}

void Transform::SetLocalPosition(Vector3 p) {
  if (hasLayout_ && !hasRootSize_) {
    layout_.anchoredPosition = p.xy() - AnchorReference();
    position_.z = p.z;
    return;
  }
  position_ = p;
}

Affine2 Transform::ParentToWorld() const {
  SceneObject* p = owner_.Parent();
  return p ? p->GetTransform().LocalToWorld() : Affine2{};
}

Affine2 Transform::LocalToWorld() const {
  Vector3 lp = LocalPosition();
  return ParentToWorld() * Affine2::TRS(lp.xy(), euler_.z, scale_.xy());
}

Vector3 Transform::Position() const {
  Vector3 lp = LocalPosition();
  Vector2 w = ParentToWorld().Apply(lp.xy());
  return {w.x, w.y, lp.z};
}

void Transform::SetPosition(Vector3 p) {
  Affine2 inv;
  // With no inverse there is no local position to solve for, so the object stays where it was.
  if (!ParentToWorld().Invert(inv)) return;
  Vector2 l = inv.Apply(p.xy());
  SetLocalPosition({l.x, l.y, p.z});
}

float Transform::Rotation() const {
  float r = euler_.z;
  for (SceneObject* p = owner_.Parent(); p; p = p->Parent()) r += p->GetTransform().euler_.z;
  return r;
}

void Transform::SetRotation(float degrees) {
  float parent = 0;
  for (SceneObject* p = owner_.Parent(); p; p = p->Parent()) parent += p->GetTransform().euler_.z;
  euler_.z = degrees - parent;
}

Vector2 Transform::LossyScale() const {
  Vector2 s = scale_.xy();
  for (SceneObject* p = owner_.Parent(); p; p = p->Parent()) s = Vector2::Scale(s, p->GetTransform().scale_.xy());
  return s;
}

bool Transform::InverseTransformPoint(Vector2 world, Vector2& local) const {
  Affine2 inv;
  if (!LocalToWorld().Invert(inv)) return false;
  local = inv.Apply(world);
  return true;
}

void Transform::SetSizeWithCurrentAnchors(Vector2 size) {
  Vector2 parentSize{0, 0};
  if (SceneObject* p = owner_.Parent()) parentSize = p->GetTransform().RectSize();
  // LocalRect's sum solved for sizeDelta: wanting 150 in a parent of 200 with anchors 0 to 1
  // stores -50.
  Layout().sizeDelta = size - Vector2::Scale(layout_.anchorMax - layout_.anchorMin, parentSize);
}

std::array<Vector2, 4> Transform::WorldCorners() const {
  Rect r = LocalRect();
  Affine2 m = LocalToWorld();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
          m.Apply({r.xMax(), r.y})};
}

}  // namespace core
