#pragma once
// Base of views that show and hide themselves in place with a fade, zoom or
// move, dimming the screen behind them with a mask picture.
#include "core/scene/Component.h"
#include "core/scene/Ref.h"

namespace core {
class Image;
class OpacityGroup;
class SceneObject;
}

namespace host {

enum class Jtran { Fade = 0, Zoom = 1, Move = 2 };

class UIManagerTarv : public core::Component {
 public:
  static void Describe(core::TypeBuilder<UIManagerTarv>& t);
  core::Ref<core::OpacityGroup> canvasGroup;
  core::Ref<core::SceneObject> rectTranform;  // the view's layout rectangle is its object's transform
  core::Ref<core::Image> _MaskBg;

  // Derived views call it once when they build themselves.
  void Init(core::SceneObject* obj, core::Image* bg);
  void Show(int type);
  void Show(Jtran type) { Show(static_cast<int>(type)); }
  void Hide(int type);
  void Hide(Jtran type) { Hide(static_cast<int>(type)); }
  void MaskBgTweenr(bool open);
};

}  // namespace host
