#include "shell/ButtonAnime.h"

#include <cmath>

#include "core/anim/Tween.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"

namespace shell {
namespace {
constexpr float kTiny = 1e-4f;
}  // namespace

// Rate and btnTime are fixed; templates may place the component, nothing more.

void ButtonAnime::Start() {
  // A rest scale of 0 would shrink the button to nothing for good.
  core::Vector3 s = GetTransform().LocalScale();
  if (std::fabs(s.x) > kTiny && std::fabs(s.y) > kTiny) SetRestScale(s);
}

void ButtonAnime::SetRestScale(core::Vector3 scale) {
  BaseScale = scale;
  hasRest_ = true;
}

void ButtonAnime::OnPointerEnter(core::PointerEventData&) { Grow(); }
void ButtonAnime::OnPointerDown(core::PointerEventData&) { Grow(); }
void ButtonAnime::OnPointerExit(core::PointerEventData&) { Shrink(); }
void ButtonAnime::OnPointerUp(core::PointerEventData&) { Shrink(); }

void ButtonAnime::Grow() { ScaleTo(BaseScale * Rate); }
void ButtonAnime::Shrink() { ScaleTo(BaseScale); }

// A new animation does not stop one still running: the last started ends last.
void ButtonAnime::ScaleTo(core::Vector3 to) {
  if (!Started() || !hasRest_) return;  // BaseScale is not known yet
  core::Tweens::Scale(GetTransform(), to, btnTime).SetEase(core::Ease::OutBounce).SetRealTime();
}

}  // namespace shell
