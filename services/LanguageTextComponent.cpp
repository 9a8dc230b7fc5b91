/*
 * Shows one of two stored texts on a text widget. OnEnable first runs the Chinese text through the
 * word table, then ChangLanguage picks the form and Shown turns typed breaks into real ones.
 */
#include "services/LanguageTextComponent.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/util/Log.h"

namespace services {

void LanguageTextComponent::Describe(core::TypeBuilder<LanguageTextComponent>& t) {
  t.Field("mText", &LanguageTextComponent::mText);
  t.Field("ChineseText", &LanguageTextComponent::ChineseText);
  t.Field("EnglishText", &LanguageTextComponent::EnglishText);
  t.Field("TextArr", &LanguageTextComponent::TextArr);
  t.Field("TextArr2", &LanguageTextComponent::TextArr2);
}

namespace {
// The search resumes behind the inserted text, so a replacement is not scanned again. `from` must
// not be empty, as an empty string is found at every position.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}
}  // namespace

std::string LanguageTextComponent::Shown(const std::string& chinese, const std::string& english, Language language) {
  std::string s = language == Language::Chinese ? chinese : english;
  // A typed "one\ntwo*three" comes out as three lines.
  ReplaceAll(s, "\\n", "\n");
  ReplaceAll(s, "*", "\n");
  return s;
}

void LanguageTextComponent::OnEnable() {
  // The loop goes on with the replaced text, so chains apply in order.
  for (size_t i = 0; i < TextArr.size(); ++i) {
    if (ChineseText != TextArr[i]) continue;
    if (i >= TextArr2.size()) {
      core::Log::Warning("LanguageTextComponent " + Object().Path() + ": no replacement for \"" + TextArr[i] + "\"");
      break;
    }
    // Written back to the field itself, so the next activation starts from the replaced text.
    ChineseText = TextArr2[i];
  }
  ChangLanguage(LanguageManager::mLanguage);
}

void LanguageTextComponent::ChangLanguage(Language language) {
  if (!mText) mText.Reset(Object().GetComponent<core::Text>());
  core::Text* text = mText.Get();
  if (!text) return;
  text->SetText(Shown(ChineseText, EnglishText, language));
}

}  // namespace services
