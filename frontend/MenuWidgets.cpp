#include "frontend/MenuWidgets.h"

#include "core/data/Registry.h"
#include "core/platform/Input.h"
#include "core/scene/Transform.h"
#include "core/time/Time.h"
#include "maker/ConsoliVelmUtills.h"
#include "shell/UIManager.h"

namespace frontend {

void GameButton::Describe(core::TypeBuilder<GameButton>& t) {
  t.Field("onPointerDown", &GameButton::onPointerDown);
  t.Field("onPointerUp", &GameButton::onPointerUp);
}

void MenuGlowAnimation::Describe(core::TypeBuilder<MenuGlowAnimation>& t) { t.Field("rotationsPerMinute", &MenuGlowAnimation::rotationsPerMinute); }


namespace {
void RunAll(const std::vector<std::function<void()>>& list) {
  auto copy = list;  // a handler may destroy this button
  for (auto& fn : copy)
    if (fn) fn();
}
}  // namespace

void GameButton::OnPointerDown(core::PointerEventData&) { RunAll(onPointerDown); }
void GameButton::OnPointerUp(core::PointerEventData&) { RunAll(onPointerUp); }

void MenuGlowAnimation::Update() {
  // 6 = 360 degrees / 60 seconds.
  core::Transform& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() + rotationsPerMinute * 6.0f * core::Time::DeltaTime());
}

void ShowExitAd::Update() {
  if (!core::Input::BackKeyDown()) return;
  // A host without the maker's utility class: the shell's exit panel, which
  // asks the channel whether to show itself or quit.
  if (!maker::ConsoliVelmUtills::showExitAd()) shell::UIManager::Instance().ShowPanel("ExitPanel");
}

}  // namespace frontend
