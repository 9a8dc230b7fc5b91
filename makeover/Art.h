#pragma once
// The makeover's pictures live under assets/makeover/; every resource name
// the makeover code builds ("CharactersFaces/" + n, an impact's prefix + its
// index) is relative to that folder.
#include <memory>
#include <string>
#include <string_view>

#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"

namespace makeover {

inline constexpr std::string_view kArtFolder = "makeover/";

std::string ArtPath(std::string_view name);
// Null (after the resource loader's one log line) when there is none.
std::shared_ptr<core::Texture2D> LoadArtTexture(std::string_view name);
std::shared_ptr<core::Sprite> LoadArtSprite(std::string_view name);
// A texture shown by an image (the tools' own pictures are images).
std::shared_ptr<core::Sprite> SpriteOf(const std::shared_ptr<core::Texture2D>& texture);

}  // namespace makeover
