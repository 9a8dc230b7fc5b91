/*
 * Shows the Chinese or English text on a text widget, at each activation and whenever
 * ChangLanguage is called. Line breaks go through LanguageTextComponent::Shown, so both components
 * treat them alike.
 */
#include "services/LanguageTextMeshComponent.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "services/LanguageTextComponent.h"

namespace services {

void LanguageTextMeshComponent::Describe(core::TypeBuilder<LanguageTextMeshComponent>& t) {
  t.Field("mText", &LanguageTextMeshComponent::mText);
  t.Field("ChineseText", &LanguageTextMeshComponent::ChineseText);
  t.Field("EnglishText", &LanguageTextMeshComponent::EnglishText);
}

void LanguageTextMeshComponent::OnEnable() { ChangLanguage(LanguageManager::mLanguage); }

void LanguageTextMeshComponent::ChangLanguage(Language language) {
  // A lookup that finds nothing is tried again on the next call.
  if (!mText) mText.Reset(Object().GetComponent<core::Text>());
  if (core::Text* text = mText.Get()) text->SetText(LanguageTextComponent::Shown(ChineseText, EnglishText, language));
}

}  // namespace services
