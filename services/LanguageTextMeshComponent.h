#pragma once
// The same as LanguageTextComponent for texts drawn in the scene rather than
// on a panel; it has no word table. Our engine draws both with core::Text.
#include <string>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Text.h"
#include "services/LanguageManager.h"

namespace services {

class LanguageTextMeshComponent : public core::Component {
 public:
  static void Describe(core::TypeBuilder<LanguageTextMeshComponent>& t);
  core::Ref<core::Text> mText;  // empty: the text on the same object
  std::string ChineseText;
  std::string EnglishText;

  void OnEnable() override;
  void ChangLanguage(Language language);
};

}  // namespace services
