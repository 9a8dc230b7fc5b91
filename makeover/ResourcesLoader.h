#pragma once
// Lists the pictures of the appearance folders (hair, clothes, dresses,
// bodies, props). Each load replaces its list as a whole.
#include <memory>
#include <string_view>
#include <vector>

#include "core/render/Sprite.h"

namespace makeover {

class ResourcesLoader {
 public:
  using List = std::vector<std::shared_ptr<core::Sprite>>;
  static inline List hairSprites;
  static inline List clothesSprites;
  static inline List dressesSprites;
  static inline List bodySprites;
  static inline List propSprites;
  // The pictures of the folder loaded last.
  static inline List spriteSave;

  // Hair, then the four others in turn.
  static void LoadHairSprites();
  static void LoadClothesSprites();
  static void LoadDressesSprites();
  static void LoadBodySprites();
  static void LoadPropSprites();

  // Every picture (.svg, .png) directly in the art folder `folder`, in
  // natural name order ("2" before "10"); a missing folder gives none.
  static List LoadFolder(std::string_view folder);
};

}  // namespace makeover
