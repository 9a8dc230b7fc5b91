#pragma once
// The chosen body and hair in the dress-up views.
#include <memory>
#include <vector>

#include "core/render/Sprite.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Image.h"

namespace makeover {

class Impact;

class DressUpCharacter : public core::Component {
 public:
  static void Describe(core::TypeBuilder<DressUpCharacter>& t);
  core::Ref<core::Image> Character;  // the body
  core::Ref<core::Image> CharacterHairs;
  core::Ref<core::Image> CharacterMouth;
  std::vector<std::shared_ptr<core::Sprite>> CharacterSprite;
  std::vector<std::shared_ptr<core::Sprite>> CharacterHairSprite;
  std::vector<std::shared_ptr<core::Sprite>> CharacterMouthSprite;
  core::Ref<Impact> currentImpact;

  // Body cNo, then hair hNo; stops at the first index outside its list.
  void UpdateCharacter(int cNo, int hNo);
  void ChangeCharacter(Impact* newImpact);

  void OnEnable() override;
};

}  // namespace makeover
