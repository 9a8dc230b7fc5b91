#pragma once
// A picture: a rectangle of a texture. Widgets hold pictures as
// std::shared_ptr<Sprite>; data files name them by resource path.
#include <memory>
#include <string>

#include "core/data/Registry.h"
#include "core/render/Texture2D.h"

namespace core {

struct Sprite {
  std::shared_ptr<Texture2D> texture;
  Rect rect;  // in texture pixels, bottom-left origin; empty = the whole texture
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = {});
  // The rectangle actually drawn (the whole texture when `rect` is empty).
  Rect PixelRect() const;
  Vector2 Size() const { return PixelRect().size(); }
};

// JSON: the resource path of the picture ("Art/star"), or null for none.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static bool Read(const Json& j, std::shared_ptr<Sprite>& out, FieldContext&, std::string& err);
};

}  // namespace core
