/*
 * Builds sprites from a texture and a rectangle, works out the rectangle to draw, and reads sprite
 * and texture references from JSON. Both readers turn null into an empty pointer, load a string
 * through Resources, and on failure set the error and leave the output untouched.
 */
#include "core/render/Sprite.h"

#include "core/assets/Resources.h"

namespace core {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect) {
  auto s = std::make_shared<Sprite>();
  // Both sides must be empty for the whole texture to be filled in; a 64x32 texture then gives {0,
  // 0, 64, 32}.
  if (texture && rect.width <= 0 && rect.height <= 0)
    rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  s->texture = std::move(texture);
  s->rect = rect;
  if (s->texture) s->name = s->texture->name;
  return s;
}

Rect Sprite::PixelRect() const {
  // One empty side is enough here: a 10x0 rect falls back to the whole texture.
  if (rect.width > 0 && rect.height > 0) return rect;
  if (!texture) return {};
  return {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

bool FieldCodec<std::shared_ptr<Sprite>>::Read(const Json& j, std::shared_ptr<Sprite>& out, FieldContext&,
                                               std::string& err) {
  if (j.is_null()) { out.reset(); return true; }
  if (!j.is_string()) { err = "expected a picture path"; return false; }
  auto s = Resources::LoadSprite(j.get<std::string>());
  if (!s) { err = "no picture at \"" + j.get<std::string>() + "\""; return false; }
  out = std::move(s);
  return true;
}

bool FieldCodec<std::shared_ptr<Texture2D>>::Read(const Json& j, std::shared_ptr<Texture2D>& out, FieldContext&,
                                                  std::string& err) {
  if (j.is_null()) { out.reset(); return true; }
  if (!j.is_string()) { err = "expected a texture path"; return false; }
  auto t = Resources::LoadTexture(j.get<std::string>());
  if (!t) { err = "no texture at \"" + j.get<std::string>() + "\""; return false; }
  out = std::move(t);
  return true;
}

}  // namespace core
