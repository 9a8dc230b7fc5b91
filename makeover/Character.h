#pragma once
// The character being made over: a stack of picture layers, one setter per
// layer. Each painted make-up kind has a colour layer and a mask layer (raw
// images); the impacts call the setters through `instance`.
#include <memory>
#include <string>
#include <vector>

#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Image.h"
#include "core/ui/RawImage.h"
#include "makeover/ParticleEffect.h"

namespace makeover {

class Character : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Character>& t);
  static core::InstanceSlot<Character> instance;

  core::Ref<core::Image> CharacterFace;
  core::Ref<core::Image> CharacterHair;
  core::Ref<core::RawImage> CharacterEyeShadesBG;
  core::Ref<core::RawImage> CharacterEyeShadesMask;
  core::Ref<core::Image> CharacterEyes;
  core::Ref<core::Image> CharacterEyesTato;
  core::Ref<core::RawImage> CharacterEyeLinerBG;
  core::Ref<core::RawImage> CharacterEyeLinerMask;
  core::Ref<core::RawImage> CharacterEyeLashesBG;
  core::Ref<core::RawImage> CharacterEyeLashesMask;
  core::Ref<core::RawImage> CharacterLipstickBG;
  core::Ref<core::RawImage> CharacterLipstickMask;
  core::Ref<core::RawImage> CharacterBlushonBG;
  core::Ref<core::RawImage> CharacterBlushonMask;
  core::Ref<core::Image> CharacterEarings;
  core::Ref<core::Image> CharacterGems;
  core::Ref<core::Image> CharacterGliter;
  core::Ref<core::Image> CharacterLiploze;
  core::Ref<core::Image> CharacterEyebro;
  core::Ref<ParticleEffect> EyeShaedsparticlesLeft;
  core::Ref<ParticleEffect> EyeShaedsparticlesRight;

  using SpritePtr = std::shared_ptr<core::Sprite>;
  using TexturePtr = std::shared_ptr<core::Texture2D>;

  void SetFace(SpritePtr pSprite);
  void SetHair(SpritePtr pSprite);
  void SetEyebro(SpritePtr pSprite);
  void SetEyes(SpritePtr pSprite);
  void SetEyeTato(SpritePtr pSprite);
  void SetEaring(SpritePtr pSprite);
  void SetGems(SpritePtr pSprite);
  void SetEyeShadesBG(TexturePtr pSprite);
  void SetEyeShadesMask(TexturePtr pSprite);
  void SetEyeLinerBG(TexturePtr pSprite);
  void SetEyeLinerMask(TexturePtr pSprite);
  void SetEyeLashesBG(TexturePtr pSprite);
  void SetEyeLashesMask(TexturePtr pSprite);
  void SetLipstickBG(TexturePtr pSprite);
  void SetLipstickMask(TexturePtr pSprite);
  void SetBlushonBG(TexturePtr pSprite);
  void SetBlushonMask(TexturePtr pSprite);
  // Toggle the glitter layer (switching it on starts both eye-shade
  // sparkles) and the lip-gloss layer.
  void SetGliter();
  void SetLiploze();

  void Awake() override;
  // Loads the chosen character's face, hair, eyebrows and the eye-shadow and
  // blush masks.
  void Start() override;
  // The chosen character's pictures Start loads (a switch to a scene with
  // a Character gets them ready).
  static std::vector<std::string> StartPictures();
  void OnDestroy() override;

 private:
  bool holder_ = false;
};

}  // namespace makeover
