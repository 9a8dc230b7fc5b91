#pragma once
// A picture with words on it, in both languages. It changes only when the
// language manager applies the language after a scene load.
#include <memory>

#include "core/render/Sprite.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Image.h"
#include "services/LanguageManager.h"

namespace services {

class LanguageImageComponent : public core::Component {
 public:
  static void Describe(core::TypeBuilder<LanguageImageComponent>& t);
  core::Ref<core::Image> mImage;  // empty: the image on the same object
  std::shared_ptr<core::Sprite> ChineseSprite;
  std::shared_ptr<core::Sprite> EnglishSprite;

  void ChangLanguage(Language language);
};

}  // namespace services
