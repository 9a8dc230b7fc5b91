#include "services/LanguageManager.h"

#include <string>

#include "core/data/Registry.h"
#include "core/platform/Device.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "services/LanguageImageComponent.h"
#include "services/LanguageTextComponent.h"
#include "services/LanguageTextMeshComponent.h"
#include "host/HostLanguage.h"

namespace services {

Language LanguageManager::mLanguage = Language::English;
bool LanguageManager::isLoad = false;


Language LanguageManager::FromSystemLanguage(const std::string& code) {
  std::string lower;
  for (char c : code) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  bool chinese = lower.rfind("zh", 0) == 0 && (lower.size() == 2 || lower[2] == '-' || lower[2] == '_');
  return chinese ? Language::Chinese : Language::English;
}

void LanguageManager::Awake() {
  if (isLoad) {
    core::SceneObject::Destroy(&Object());
    return;
  }
  isLoad = true;
  holder_ = true;
  Object().DontDestroyOnLoad();
  mLanguage = FromSystemLanguage(core::Device::SystemLanguage());
  // The host bridge's notices follow the same language.
  host::SetLanguageReader([] { return static_cast<int>(mLanguage); });
  // The notification also comes for the scene being built now.
  Keep(core::Scenes::SceneLoaded().Subscribe([this](core::Scene& s) { loadedEve(s, 0); }));
}

void LanguageManager::OnDestroy() {
  // Only at the end of a run (or of a test's engine): the next run chooses again.
  if (holder_) isLoad = false;
}

void LanguageManager::loadedEve(core::Scene&, int) { ChangLanguge(); }

void LanguageManager::ChangLanguge() {
  for (auto* c : core::SceneObject::FindObjectsOfType<LanguageImageComponent>(true)) c->ChangLanguage(mLanguage);
  for (auto* c : core::SceneObject::FindObjectsOfType<LanguageTextComponent>(true)) c->ChangLanguage(mLanguage);
  for (auto* c : core::SceneObject::FindObjectsOfType<LanguageTextMeshComponent>(true)) c->ChangLanguage(mLanguage);
}

}  // namespace services
