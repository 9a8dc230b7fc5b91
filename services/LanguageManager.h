#pragma once
// The current language of the run, chosen once from the device language and
// applied again to every language component after each scene load. Code
// that builds texts itself reads mLanguage and picks one of two texts.
#include <string>

#include "core/scene/Component.h"

namespace core {
class Scene;
}

namespace services {

enum class Language : int { English = 0, Chinese = 1 };

class LanguageManager : public core::Component {
 public:
  static Language mLanguage;
  static bool isLoad;

  // The first manager keeps the place and survives scene loads; later ones
  // remove themselves.
  void Awake() override;
  void OnDestroy() override;

  // Every image, text and text-mesh language component in memory, shown or
  // hidden, takes the current language.
  static void ChangLanguge();
  void loadedEve(core::Scene& scene, int mode);

  static bool IsChinese() { return mLanguage == Language::Chinese; }
  // "zh", "zh-CN", "zh_TW", ... are Chinese; everything else is English.
  static Language FromSystemLanguage(const std::string& code);
  // The one of two texts that matches the current language.
  static const std::string& Pick(const std::string& chinese, const std::string& english) {
    return IsChinese() ? chinese : english;
  }

 private:
  bool holder_ = false;
};

}  // namespace services
