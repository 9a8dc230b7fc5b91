#pragma once
// The accessory step: earrings, tattoos and gems, one group at a time, then
// on to the photo step.
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"

namespace frontend {

class Activity7Script : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Activity7Script>& t);
  core::Ref<core::SceneObject> Earings;
  core::Ref<core::SceneObject> Tatoos;
  core::Ref<core::SceneObject> Gems;
  core::Ref<core::SceneObject> activity8;
  core::Ref<core::Button> Right;

  void ActivateEarings();
  void ActivateTatoos();
  void ActivateGems();
  void NextActivity();

 private:
  void Only(const core::Ref<core::SceneObject>& shown);
};

}  // namespace frontend
