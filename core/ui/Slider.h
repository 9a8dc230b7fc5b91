#pragma once
// A value between minValue and maxValue picked by dragging a handle. The
// fill and the handle follow the value through their anchors: the fill's
// anchors span from the start to the value, the handle's anchors sit at it.
#include <functional>
#include <vector>

#include "core/scene/Event.h"
#include "core/ui/Selectable.h"

namespace core {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  static void Describe(TypeBuilder<Slider>& t);
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<SceneObject> fillRect;
  Ref<SceneObject> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // As a scene sets it; read through Value(), which clamps and rounds.
  float value = 0;
  Event<float> onValueChanged;
  std::vector<std::function<void(float)>> sceneListeners;

  float Value() const { return Clamp(value); }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at minValue, 1 at maxValue.
  float NormalizedValue() const;
  void SetNormalizedValue(float n);
  // Changing the range re-clamps the value (and notifies when it moved).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);

  void OnEnable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  Vector2 offset_{0, 0};  // where on the handle the drag took hold
};

MAKEOVER_ENUM_FIELD(Slider::Direction, "a slider direction", "LeftToRight", "RightToLeft", "BottomToTop",
                    "TopToBottom");

}  // namespace core
