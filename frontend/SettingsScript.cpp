/*
 * Moves a group of buttons whenever its toggle changes. Awake subscribes onClick to the toggle,
 * and the value it receives picks the direction: on sends each button to its own placeholder, off
 * sends them all to entry 0. Both directions start with the popup sound and a call to the host.
 */
#include "frontend/SettingsScript.h"

#include "core/anim/Tween.h"
#include "core/data/Registry.h"
#include "core/util/Log.h"
#include "services/MusicManager.h"
#include "host/AdShow.h"

namespace frontend {

void SettingsScript::Describe(core::TypeBuilder<SettingsScript>& t) {
  t.Field("Buttons", &SettingsScript::Buttons);
  t.Field("Placeholders", &SettingsScript::Placeholders);
  t.Field("toggle", &SettingsScript::toggle);
}

void SettingsScript::Awake() {
  if (core::Toggle* t = toggle.Get()) t->onValueChanged.Subscribe(*this, [this](bool on) { onClick(on); });
}

void SettingsScript::onClick(bool value) {
  if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlayMusic(m->popup);
  if (value) {
    host::AdShow::AdPause();
    // Four buttons need three placeholders: with two, 2 + 1 < 4 holds and nothing moves.
    if (Buttons.size() > 1 && Placeholders.size() + 1 < Buttons.size()) {
      core::Log::Warning("SettingsScript: fewer placeholders than flying buttons; the group stays closed");
      return;
    }
    // Written as k + 1 < size because size() - 1 would wrap around on an empty list.
    for (size_t k = 0; k + 1 < Buttons.size(); ++k) {
      core::SceneObject* button = Buttons[k + 1].Get();
      core::SceneObject* place = Placeholders[k].Get();
      // A missing button or placeholder skips only its own pair.
      if (!button || !place) continue;
      core::Tweens::Move(button->GetTransform(), place->GetTransform().Position(), kOpenTime)
          .SetEase(core::Ease::OutBounce);
    }
  } else {
    host::AdShow::AdCom();
    core::SceneObject* home = Buttons.empty() ? nullptr : Buttons[0].Get();
    // Without the main button there is no target, so the others stay where they are.
    if (!home) return;
    for (size_t j = 1; j < Buttons.size(); ++j)
      if (core::SceneObject* button = Buttons[j].Get())
        core::Tweens::Move(button->GetTransform(), home->GetTransform().Position(), kCloseTime)
            .SetEase(core::Ease::InBounce);
  }
}

}  // namespace frontend
