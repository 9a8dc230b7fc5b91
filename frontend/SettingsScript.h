#pragma once
// The expanding settings button group of the makeover screens: opening flies
// the buttons out to their placeholders, closing flies them back onto the
// main button.
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Toggle.h"

namespace frontend {

class SettingsScript : public core::Component {
 public:
  static void Describe(core::TypeBuilder<SettingsScript>& t);
  // Entry 0 is the group's own main button; entries 1 onward fly out.
  std::vector<core::Ref<core::SceneObject>> Buttons;
  // Placeholder k receives button k + 1.
  std::vector<core::Ref<core::SceneObject>> Placeholders;
  // The group's main toggle; its switches call onClick.
  core::Ref<core::Toggle> toggle;

  void Awake() override;
  void onClick(bool value);

  static constexpr float kOpenTime = 0.2f;
  static constexpr float kCloseTime = 0.3f;
};

}  // namespace frontend
