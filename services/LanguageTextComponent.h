#pragma once
// A text widget's Chinese and English forms; it shows the one of the current
// language each time it becomes active and after every scene load.
#include <string>
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/ui/Text.h"
#include "services/LanguageManager.h"

namespace services {

class LanguageTextComponent : public core::Component {
 public:
  static void Describe(core::TypeBuilder<LanguageTextComponent>& t);
  core::Ref<core::Text> mText;  // empty: the text on the same object
  std::string ChineseText;
  std::string EnglishText;
  // Whole Chinese texts replaced by others, index by index.
  std::vector<std::string> TextArr{"对", "不", "加载", "戏", "附件", "范围"};
  std::vector<std::string> TextArr2{"确定", "取消", "加载中", "开始", "配件", "开始射击"};

  void OnEnable() override;
  void ChangLanguage(Language language);

  // The form of `language` with typed line breaks ("\n" as two characters,
  // and "*") turned into real ones.
  static std::string Shown(const std::string& chinese, const std::string& english, Language language);
};

}  // namespace services
