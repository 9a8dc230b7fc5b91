#pragma once
// One icon of the cross-promotion: the picture and the package it promotes.
#include <memory>
#include <string>

namespace core {
class Texture2D;
struct Sprite;
}  // namespace core

namespace VelmCrossPromoSystem {

class CustomSprite {
 public:
  std::shared_ptr<core::Sprite> _sprite;  // the whole texture
  std::string _package;

  CustomSprite(std::shared_ptr<core::Texture2D> texture, std::string package);
};

}  // namespace VelmCrossPromoSystem
