/*
 * Turns the makeover's relative picture names into paths under its art folder, passes them to the
 * resource loader, and wraps a texture as a sprite where an image has to show it.
 */
#include "makeover/Art.h"

#include "core/assets/Resources.h"

namespace makeover {

std::string ArtPath(std::string_view name) { return std::string(kArtFolder) + std::string(name); }

std::shared_ptr<core::Texture2D> LoadArtTexture(std::string_view name) {
  return core::Resources::LoadTexture(ArtPath(name));
}

std::shared_ptr<core::Sprite> LoadArtSprite(std::string_view name) {
  return core::Resources::LoadSprite(ArtPath(name));
}

std::shared_ptr<core::Sprite> SpriteOf(const std::shared_ptr<core::Texture2D>& texture) {
  // A null texture gives a null sprite, so the result of a failed load can be passed straight in.
  if (!texture) return nullptr;
  auto s = core::Sprite::Create(texture);
  s->name = texture->name;
  return s;
}

}  // namespace makeover
