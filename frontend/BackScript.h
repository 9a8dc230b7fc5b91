#pragma once
// Back navigation between the front menu, the character selection and the
// first makeover screens.
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"

namespace frontend {

class BackScript : public core::Component {
 public:
  static void Describe(core::TypeBuilder<BackScript>& t);
  core::Ref<core::SceneObject> MainMenu;
  core::Ref<core::SceneObject> CharacterSelection;
  core::Ref<core::SceneObject> Screen1;
  core::Ref<core::SceneObject> Screen2;
  core::Ref<core::SceneObject> Screen3;

  void BackToMenu();
  void BackToCharacterSelection();
  void BackToScreen1();
  void BackToScreen2();
};

}  // namespace frontend
