#pragma once
// Press feedback of a button: it grows while the pointer is over it or a
// finger is down on it, and springs back when it leaves or the finger lifts.
#include "core/math/Math.h"
#include "core/scene/Component.h"
#include "core/ui/Handlers.h"

namespace shell {

class ButtonAnime : public core::Component,
                    public core::IPointerEnterHandler,
                    public core::IPointerExitHandler,
                    public core::IPointerDownHandler,
                    public core::IPointerUpHandler {
 public:
  float Rate = 1.15f;
  float btnTime = 0.25f;
  core::Vector3 BaseScale{1, 1, 1};

  void Start() override;
  // The scale the button rests at. A button still popping in (scale 0) has
  // none yet: the pop-in sets it when it ends, and presses wait until then.
  void SetRestScale(core::Vector3 scale);
  bool HasRestScale() const { return hasRest_; }
  void OnPointerEnter(core::PointerEventData& e) override;
  void OnPointerExit(core::PointerEventData& e) override;
  void OnPointerDown(core::PointerEventData& e) override;
  void OnPointerUp(core::PointerEventData& e) override;

 private:
  void Grow();
  void Shrink();
  void ScaleTo(core::Vector3 to);
  bool hasRest_ = false;
};

}  // namespace shell
