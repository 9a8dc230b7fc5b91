#include "shell/ButtonAnime.h"

#include "core/anim/Tween.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"

namespace shell {

// Rate and btnTime are fixed; templates may place the component, nothing more.
MAKEOVER_COMPONENT(ButtonAnime, t) { (void)t; }

void ButtonAnime::Start() { BaseScale = GetTransform().LocalScale(); }

void ButtonAnime::OnPointerEnter(core::PointerEventData&) { Grow(); }
void ButtonAnime::OnPointerDown(core::PointerEventData&) { Grow(); }
void ButtonAnime::OnPointerExit(core::PointerEventData&) { Shrink(); }
void ButtonAnime::OnPointerUp(core::PointerEventData&) { Shrink(); }

void ButtonAnime::Grow() { ScaleTo(BaseScale * Rate); }
void ButtonAnime::Shrink() { ScaleTo(BaseScale); }

// A new animation does not stop one still running: the last started ends last.
void ButtonAnime::ScaleTo(core::Vector3 to) {
  if (!Started()) return;  // BaseScale is not known yet
  core::Tweens::Scale(GetTransform(), to, btnTime).SetEase(core::Ease::OutBounce).SetRealTime();
}

}  // namespace shell
