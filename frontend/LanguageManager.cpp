/*
 * Picks the language once from the system's code and gives the host bridge a way to read it.
 */
#include "frontend/LanguageManager.h"

#include <string>

#include "core/data/Registry.h"
#include "core/platform/Device.h"
#include "core/scene/SceneObject.h"
#include "host/HostLanguage.h"

namespace frontend {

Language LanguageManager::mLanguage = Language::English;
bool LanguageManager::isLoad = false;

MAKEOVER_COMPONENT(LanguageManager, t) { (void)t; }

Language LanguageManager::FromSystemLanguage(const std::string& code) {
  // Only the prefix counts: "zh" and "zh-CN" give Chinese, "en" or an empty code English.
  return code.rfind("zh", 0) == 0 ? Language::Chinese : Language::English;
}

void LanguageManager::Awake() {
  // Later copies remove themselves before touching the language.
  if (isLoad) {
    core::SceneObject::Destroy(&Object());
    return;
  }
  isLoad = true;
  Object().DontDestroyOnLoad();
  mLanguage = FromSystemLanguage(core::Device::SystemLanguage());
  // The host bridge's notices follow the same language.
  host::SetLanguageReader([] { return static_cast<int>(mLanguage); });
}

}  // namespace frontend
