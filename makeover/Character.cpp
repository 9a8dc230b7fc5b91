/*
 * Dresses the character by handing pictures to a stack of layers, any of which may be unassigned.
 * Awake claims the shared instance, through which other code reaches the setters. Start then fills
 * the base layers from the paths StartPictures builds for the selected character. The setters all
 * go through the Put helpers, while the glitter and lip-gloss layers keep their picture and are
 * only switched on and off.
 */
#include "makeover/Character.h"

#include <string>
#include <vector>

#include "core/assets/Resources.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "makeover/Art.h"
#include "services/SessionManager.h"

namespace makeover {

core::InstanceSlot<Character> Character::instance;

void Character::Describe(core::TypeBuilder<Character>& t) {
  t.Field("CharacterFace", &Character::CharacterFace);
  t.Field("CharacterHair", &Character::CharacterHair);
  t.Field("CharacterEyeShadesBG", &Character::CharacterEyeShadesBG);
  t.Field("CharacterEyeShadesMask", &Character::CharacterEyeShadesMask);
  t.Field("CharacterEyes", &Character::CharacterEyes);
  t.Field("CharacterEyesTato", &Character::CharacterEyesTato);
  t.Field("CharacterEyeLinerBG", &Character::CharacterEyeLinerBG);
  t.Field("CharacterEyeLinerMask", &Character::CharacterEyeLinerMask);
  t.Field("CharacterEyeLashesBG", &Character::CharacterEyeLashesBG);
  t.Field("CharacterEyeLashesMask", &Character::CharacterEyeLashesMask);
  t.Field("CharacterLipstickBG", &Character::CharacterLipstickBG);
  t.Field("CharacterLipstickMask", &Character::CharacterLipstickMask);
  t.Field("CharacterBlushonBG", &Character::CharacterBlushonBG);
  t.Field("CharacterBlushonMask", &Character::CharacterBlushonMask);
  t.Field("CharacterEarings", &Character::CharacterEarings);
  t.Field("CharacterGems", &Character::CharacterGems);
  t.Field("CharacterGliter", &Character::CharacterGliter);
  t.Field("CharacterLiploze", &Character::CharacterLiploze);
  t.Field("CharacterEyebro", &Character::CharacterEyebro);
  t.Field("EyeShaedsparticlesLeft", &Character::EyeShaedsparticlesLeft);
  t.Field("EyeShaedsparticlesRight", &Character::EyeShaedsparticlesRight);
}

namespace {
// An unassigned layer is skipped. A null picture is still handed on to the layer, so a failed load
// is not filtered out here.
void Put(const core::Ref<core::Image>& layer, std::shared_ptr<core::Sprite> s) {
  if (core::Image* i = layer.Get()) i->SetSprite(std::move(s));
}
void Put(const core::Ref<core::RawImage>& layer, std::shared_ptr<core::Texture2D> t) {
  if (core::RawImage* r = layer.Get()) r->SetTexture(std::move(t));
}
void Toggle(const core::Ref<core::Image>& layer) {
  // Flips the object's own active flag, so two calls in a row leave the layer as it was.
  if (core::Image* i = layer.Get()) i->Object().SetActive(!i->Object().ActiveSelf());
}
}  // namespace

void Character::Awake() {
  // The first Character to wake holds the slot; a later one leaves it alone and keeps holder_
  // false.
  if (instance) return;
  instance.Offer(this);
  holder_ = true;
}

void Character::OnDestroy() {
  // Only the holder releases the slot, so destroying a second Character does not take the instance
  // away from the first.
  if (holder_) instance.Release(this);
}

// The order is a contract with Start, which picks the entries by position: hair, face, eyebrows,
// eye-shade mask, blush mask. With character 2 selected, the first entry is
// "makeover/CharactersHairs/2". The paths already carry the art folder and must not go through
// ArtPath or the Load helpers of Art again.
std::vector<std::string> Character::StartPictures() {
  const std::string n = std::to_string(services::SessionManager::SelectedCharacter);
  return {ArtPath("CharactersHairs/" + n), ArtPath("CharactersFaces/" + n), ArtPath("CharactersEyebro/" + n),
          ArtPath("Masks/EyeShadeMasks/" + n), ArtPath("Masks/BlushonMasks/" + n)};
}

void Character::Start() {
  const std::vector<std::string> art = StartPictures();
  // The first three entries go to image layers and load as sprites; the last two go to raw image
  // layers and load as textures. Keep loader and index together when adding a picture.
  SetHair(core::Resources::LoadSprite(art[0]));
  SetFace(core::Resources::LoadSprite(art[1]));
  SetEyebro(core::Resources::LoadSprite(art[2]));
  SetEyeShadesMask(core::Resources::LoadTexture(art[3]));
  SetBlushonMask(core::Resources::LoadTexture(art[4]));
}

void Character::SetFace(SpritePtr p) { Put(CharacterFace, std::move(p)); }
void Character::SetHair(SpritePtr p) { Put(CharacterHair, std::move(p)); }
void Character::SetEyebro(SpritePtr p) { Put(CharacterEyebro, std::move(p)); }
void Character::SetEyes(SpritePtr p) { Put(CharacterEyes, std::move(p)); }
void Character::SetEyeTato(SpritePtr p) { Put(CharacterEyesTato, std::move(p)); }
void Character::SetEaring(SpritePtr p) { Put(CharacterEarings, std::move(p)); }
void Character::SetGems(SpritePtr p) { Put(CharacterGems, std::move(p)); }
void Character::SetEyeShadesBG(TexturePtr p) { Put(CharacterEyeShadesBG, std::move(p)); }
void Character::SetEyeShadesMask(TexturePtr p) { Put(CharacterEyeShadesMask, std::move(p)); }
void Character::SetEyeLinerBG(TexturePtr p) { Put(CharacterEyeLinerBG, std::move(p)); }
void Character::SetEyeLinerMask(TexturePtr p) { Put(CharacterEyeLinerMask, std::move(p)); }
void Character::SetEyeLashesBG(TexturePtr p) { Put(CharacterEyeLashesBG, std::move(p)); }
void Character::SetEyeLashesMask(TexturePtr p) { Put(CharacterEyeLashesMask, std::move(p)); }
void Character::SetLipstickBG(TexturePtr p) { Put(CharacterLipstickBG, std::move(p)); }
void Character::SetLipstickMask(TexturePtr p) { Put(CharacterLipstickMask, std::move(p)); }
void Character::SetBlushonBG(TexturePtr p) { Put(CharacterBlushonBG, std::move(p)); }
void Character::SetBlushonMask(TexturePtr p) { Put(CharacterBlushonMask, std::move(p)); }

void Character::SetGliter() {
  core::Image* glitter = CharacterGliter.Get();
  if (!glitter) return;
  // Tested before the toggle: a hidden layer here means it is about to be shown, so the sparkles
  // play on switching on and not on switching off. After Toggle the test would mean the opposite.
  if (!glitter->Object().ActiveSelf()) {
    if (ParticleEffect* p = EyeShaedsparticlesLeft.Get()) p->Play();
    if (ParticleEffect* p = EyeShaedsparticlesRight.Get()) p->Play();
  }
  Toggle(CharacterGliter);
}

void Character::SetLiploze() { Toggle(CharacterLiploze); }

}  // namespace makeover
