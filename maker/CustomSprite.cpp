/*
 * Wraps a downloaded texture in a sprite named after its package; without a texture, `_sprite`
 * stays null.
 */
#include "maker/CustomSprite.h"

#include <utility>

#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"

namespace VelmCrossPromoSystem {

CustomSprite::CustomSprite(std::shared_ptr<core::Texture2D> texture, std::string package)
    : _sprite(texture ? core::Sprite::Create(std::move(texture)) : nullptr), _package(std::move(package)) {
  // Reads the member, since `package` has already been moved from.
  if (_sprite) _sprite->name = _package;
}

}  // namespace VelmCrossPromoSystem
