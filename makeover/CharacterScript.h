#pragma once
// The lock mark of a character button: shown unless the character is
// unlocked (stored "Character" + index is 1).
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"

namespace makeover {

class CharacterScript : public core::Component {
 public:
  static void Describe(core::TypeBuilder<CharacterScript>& t);
  core::Ref<core::SceneObject> Lock;
  int CharacterIndex = 0;

  void OnEnable() override;
};

}  // namespace makeover
