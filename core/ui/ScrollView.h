#pragma once
// A view onto content larger than itself, moved by dragging. After a drag
// the content glides on and slows down (inertia); past its edges it springs
// back (elastic) or stops (clamped). The viewport clips the content with a
// RectMask set in the scene.
#include <functional>
#include <vector>

#include "core/scene/Event.h"
#include "core/scene/Ref.h"
#include "core/scene/Component.h"
#include "core/ui/EnumField.h"
#include "core/ui/Handlers.h"

namespace core {

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  static void Describe(TypeBuilder<ScrollView>& t);
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<SceneObject> content;
  Ref<SceneObject> viewport;  // this object when unset
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;       // seconds to spring back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  Event<Vector2> onValueChanged;    // normalized position
  std::vector<std::function<void(Vector2)>> sceneListeners;

  // 0 = left/bottom edge of the content in view, 1 = right/top edge.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 n);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool IsDragging() const { return dragging_; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
  };
  SceneObject* View() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;  // in the viewport's local space
  // How far the content must move (viewport space) to be back inside, after moving by `delta`.
  Vector2 CalculateOffset(Vector2 delta) const;
  // Moves the content by `delta` in viewport space.
  void MoveContent(Vector2 delta);
  Vector2 ContentPosition() const;  // content pivot, viewport space
  void SetContentPosition(Vector2 p);
  void SetNormalizedPosition(float v, int axis);
  void NotifyIfMoved();
  void EnsureMask();

  bool dragging_ = false;
  int dragPointer_ = -1;
  Vector2 pointerStart_{0, 0};   // viewport space
  Vector2 contentStart_{0, 0};   // viewport space
  Vector2 velocity_{0, 0};
  Vector2 prevPosition_{0, 0};
  Vector2 lastNotified_{-1e9f, -1e9f};
};

MAKEOVER_ENUM_FIELD(ScrollView::MovementType, "a movement type", "Unrestricted", "Elastic", "Clamped");

}  // namespace core
