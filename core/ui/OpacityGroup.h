#pragma once
// Opacity and interactivity of a whole subtree: its alpha multiplies into
// every graphic below, and it can switch off input for the subtree.
#include "core/scene/Component.h"

namespace core {

class SceneObject;

class OpacityGroup : public Component {
 public:
  static void Describe(TypeBuilder<OpacityGroup>& t);
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;  // groups above stop counting

  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }

  // False when an enabled group at or above the object says not interactable.
  static bool Interactable(const SceneObject& obj);
  // False when an enabled group at or above the object does not block raycasts.
  static bool BlocksRaycasts(const SceneObject& obj);
  // The product of the enabled groups' alphas at and above the object.
  static float EffectiveAlpha(const SceneObject& obj);
};

}  // namespace core
