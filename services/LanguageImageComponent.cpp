/*
 * Switches an image between its Chinese and English sprites when told the language.
 */
#include "services/LanguageImageComponent.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"

namespace services {

void LanguageImageComponent::Describe(core::TypeBuilder<LanguageImageComponent>& t) {
  t.Field("mImage", &LanguageImageComponent::mImage);
  t.Field("ChineseSprite", &LanguageImageComponent::ChineseSprite);
  t.Field("EnglishSprite", &LanguageImageComponent::EnglishSprite);
}

void LanguageImageComponent::ChangLanguage(Language language) {
  // An image that is not set is looked up on the same object and kept, so later calls skip the
  // search.
  if (!mImage) mImage.Reset(Object().GetComponent<core::Image>());
  if (core::Image* image = mImage.Get())
    image->SetSprite(language == Language::Chinese ? ChineseSprite : EnglishSprite);
}

}  // namespace services
