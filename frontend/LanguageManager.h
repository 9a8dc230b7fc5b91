#pragma once
// The current language of the run, chosen once from the device language.
// Code that builds texts itself reads mLanguage and picks one of two texts.
#include <string>

#include "core/scene/Component.h"

namespace frontend {

enum class Language : int { English = 0, Chinese = 1 };

class LanguageManager : public core::Component {
 public:
  static Language mLanguage;
  static bool isLoad;

  // The first manager keeps the place and survives scene loads; later ones
  // remove themselves.
  void Awake() override;

  static bool IsChinese() { return mLanguage == Language::Chinese; }
  // "zh", "zh-CN", "zh_TW", ... are Chinese; everything else is English.
  static Language FromSystemLanguage(const std::string& code);
};

}  // namespace frontend
