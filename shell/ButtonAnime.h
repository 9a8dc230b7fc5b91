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
  void OnPointerEnter(core::PointerEventData& e) override;
  void OnPointerExit(core::PointerEventData& e) override;
  void OnPointerDown(core::PointerEventData& e) override;
  void OnPointerUp(core::PointerEventData& e) override;

 private:
  void Grow();
  void Shrink();
  void ScaleTo(core::Vector3 to);
};

}  // namespace shell
