#pragma once
// Position, rotation and scale of a scene object relative to its parent, and
// for widgets the layout rectangle (anchors, pivot, anchored position, size).
#include <array>

#include "core/math/Math.h"

namespace core {

class SceneObject;

// A widget's rectangle, laid out inside its parent's rectangle. The object's
// local position is the anchor reference point plus `anchoredPosition`.
struct LayoutRect {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& Object() const { return owner_; }

  // Local values (relative to the parent).
  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 p);
  Vector3 LocalEulerAngles() const { return euler_; }
  void SetLocalEulerAngles(Vector3 e) { euler_ = e; }
  float LocalRotation() const { return euler_.z; }  // degrees about the screen axis
  void SetLocalRotation(float degrees) { euler_.z = degrees; }
  Vector3 LocalScale() const { return scale_; }
  void SetLocalScale(Vector3 s) { scale_ = s; }

  // World values.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  float Rotation() const;  // world degrees about the screen axis
  void SetRotation(float degrees);
  Vector2 LossyScale() const;
  Affine2 LocalToWorld() const;
  Affine2 ParentToWorld() const;
  Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
  bool InverseTransformPoint(Vector2 world, Vector2& local) const;

  // Layout rectangle; objects without one are plain transforms.
  bool HasLayout() const { return hasLayout_; }
  void EnableLayout(bool on = true) { hasLayout_ = on; }
  LayoutRect& Layout() { hasLayout_ = true; return layout_; }
  const LayoutRect& Layout() const { return layout_; }
  void SetLayout(const LayoutRect& l) { layout_ = l; hasLayout_ = true; }
  Vector2 AnchoredPosition() const { return layout_.anchoredPosition; }
  void SetAnchoredPosition(Vector2 p) { Layout().anchoredPosition = p; }
  Vector2 SizeDelta() const { return layout_.sizeDelta; }
  void SetSizeDelta(Vector2 s) { Layout().sizeDelta = s; }
  void SetSizeWithCurrentAnchors(Vector2 size);

  // The rectangle in local space (relative to the pivot). A canvas root's
  // size comes from its canvas; other objects without a layout have 0 size.
  Rect LocalRect() const;
  Vector2 RectSize() const { return LocalRect().size(); }
  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> WorldCorners() const;

  // A root whose rectangle is set from outside (a canvas fills the screen).
  void SetRootRectSize(Vector2 size) { rootSize_ = size; hasRootSize_ = true; }
  bool HasRootRectSize() const { return hasRootSize_; }

 private:
  Vector2 AnchorReference() const;  // in parent local space

  SceneObject& owner_;
  Vector3 position_{0, 0, 0};  // local position of plain transforms; z of layout ones
  Vector3 euler_{0, 0, 0};
  Vector3 scale_{1, 1, 1};
  bool hasLayout_ = false;
  LayoutRect layout_;
  bool hasRootSize_ = false;
  Vector2 rootSize_{0, 0};
};

}  // namespace core
