// The current language and the language components; and a check that every
// word the front end shows exists in both languages.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "core/render/Sprite.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"
#include "services/LanguageImageComponent.h"
#include "services/LanguageManager.h"
#include "services/LanguageTextComponent.h"
#include "services/LanguageTextMeshComponent.h"

using namespace core;
using services::Language;
using services::LanguageManager;
using services::LanguageTextComponent;

// "zhx" must give English, so matching on the first two letters is not enough, while "ZH" shows
// that case does not matter and both "-" and "_" may end the language part. An empty tag falls to
// English.
TEST(LanguageChoice, AnyChineseIsChineseEverythingElseEnglish) {
  for (const char* zh : {"zh", "zh-CN", "zh_TW", "zh-Hant", "ZH"})
    EXPECT_EQ(services::LanguageManager::FromSystemLanguage(zh), services::Language::Chinese) << zh;
  for (const char* other : {"en", "ja", "ko", "", "zhx", "de_DE"})
    EXPECT_EQ(services::LanguageManager::FromSystemLanguage(other), services::Language::English) << other;
}

// The language and the loaded flag are statics that outlast the manager objects, so each pass has
// to put them back for the next. The values are checked straight after AddComponent, with no frame
// in between, so reading the device and removing a later manager must both happen while the
// component is being added.
TEST_F(FrontendTest, TheFirstManagerReadsTheDeviceOnceAndLaterOnesGo) {
  for (auto [device, want] : {std::pair{"zh", services::Language::Chinese}, {"ja", services::Language::English}}) {
    SCOPED_TRACE(device);
    Device::SetLanguageOverride(device);
    // Start from English, so the "zh" pass succeeds only if the manager really changes the value.
    services::LanguageManager::mLanguage = services::Language::English;
    auto* first = SceneObject::Create("LanguageManager")->AddComponent<services::LanguageManager>();
    EXPECT_EQ(services::LanguageManager::mLanguage, want);
    EXPECT_EQ(first->Object().OwnerScene(), &Scenes::Survivors());
    // Switch the device to the opposite language ("zh" becomes "en", "ja" becomes "zh"), so a
    // second read would show up as a changed mLanguage.
    Device::SetLanguageOverride(device[0] == 'z' ? "en" : "zh");  // a later manager never reads again
    auto* second = SceneObject::Create("LanguageManager")->AddComponent<services::LanguageManager>();
    EXPECT_TRUE(second->Object().IsDestroyed());
    EXPECT_EQ(services::LanguageManager::mLanguage, want);
    // Removing the first manager must clear isLoad; the next pass relies on that for its own first
    // manager to read the device.
    SceneObject::Destroy(&first->Object());
    engine.Frame();
    EXPECT_FALSE(services::LanguageManager::isLoad);
  }
}

TEST_F(FrontendTest, TextFormsWordTableAndTypedLineBreaks) {
  struct Row {
    std::string chinese, english;
    Language language;
    std::string shown;
  };
  // In Chinese the first and third rows show words other than their own ChineseText, which proves
  // the word table steps in. In the last two rows "*" and the two typed characters backslash and n
  // each become one real line break.
  for (const Row& r : {Row{"对", "OK", services::Language::Chinese, "确定"}, Row{"对", "OK", services::Language::English, "OK"},
                       Row{"戏", "Play", services::Language::Chinese, "开始"},
                       Row{"加载中", "Loading", services::Language::Chinese, "加载中"},  // whole texts only
                       Row{"两*行", "Two*lines", services::Language::English, "Two\nlines"},
                       Row{"两\\n行", "Two\\nlines", services::Language::Chinese, "两\n行"}}) {
    services::LanguageManager::mLanguage = r.language;
    // Create the label inactive so both forms are filled in before the component wakes. SetActive
    // then applies the language, and the text is read without running a frame.
    auto* obj = SceneObject::Create("Label", nullptr, false);
    auto* text = obj->AddComponent<Text>();
    auto* forms = obj->AddComponent<services::LanguageTextComponent>();
    forms->ChineseText = r.chinese;
    forms->EnglishText = r.english;
    obj->SetActive(true);
    EXPECT_EQ(text->text, r.shown) << r.chinese << " / " << r.english;
  }
}

// After a scene load every component in memory takes the language, hidden
// ones included; pictures change only then.
TEST_F(FrontendTest, EverySceneLoadAppliesTheLanguageToHiddenComponentsToo) {
  Device::SetLanguageOverride("zh");
  // The manager comes first, so the language is already Chinese when the components below are
  // made.
  SceneObject::Create("LanguageManager")->AddComponent<services::LanguageManager>();
  // A panel kept across scene loads, created hidden.
  auto* panel = SceneObject::Create("Panel", nullptr, false);
  panel->DontDestroyOnLoad();
  auto* label = SceneObject::Create("Label", panel);
  auto* text = label->AddComponent<Text>();
  // Begin with the English form, so the Chinese text found after the load can only come from the
  // component.
  text->text = "Start";
  auto* forms = label->AddComponent<services::LanguageTextComponent>();
  forms->ChineseText = "开始";
  forms->EnglishText = "Start";
  auto* mesh = label->AddComponent<services::LanguageTextMeshComponent>();
  auto* meshText = SceneObject::Create("Mesh", panel)->AddComponent<Text>();
  // This component writes to the Text it refers to, here on another object, and not to the one
  // beside it on the label.
  mesh->mText.Reset(meshText);
  mesh->ChineseText = "你好";
  mesh->EnglishText = "Hello";
  auto* picture = SceneObject::Create("Picture")->AddComponent<Image>();
  picture->Object().DontDestroyOnLoad();
  auto* pictures = picture->Object().AddComponent<services::LanguageImageComponent>();
  pictures->ChineseSprite = Resources::LoadSprite("frontend/art/Star");
  pictures->EnglishSprite = Resources::LoadSprite("frontend/art/Lock");
  ASSERT_TRUE(pictures->ChineseSprite && pictures->EnglishSprite);
  EXPECT_EQ(picture->sprite, nullptr);  // no step of its own on activation

  // The load is the only trigger here: the panel was never active, so neither of its components
  // can have taken the language by waking up.
  Load("LuckyBag");
  EXPECT_EQ(text->text, "开始");
  EXPECT_EQ(meshText->text, "你好");
  EXPECT_EQ(picture->sprite, pictures->ChineseSprite);
  EXPECT_FALSE(panel->ActiveSelf());
}

namespace {

// Bytes from 0x80 up belong to multi-byte UTF-8 characters, so Chinese counts as letters, while a
// text such as "100%" does not. The unsigned char matters because isalpha is undefined for
// negative values.
bool HasLetters(const std::string& s) {
  for (unsigned char c : s)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

// Walks a scene or template file depth first and adds each finding to problems instead of
// stopping, so one run reports them all. Values that are neither arrays nor objects are skipped.
void CheckTexts(const nlohmann::json& node, const std::string& path, std::vector<std::string>& problems) {
  if (node.is_array()) {
    for (auto& v : node) CheckTexts(v, path, problems);
    return;
  }
  if (!node.is_object()) return;
  // Only children extend the path: a root named A with a child B reads as file/A/B. The "root" and
  // "objects" wrappers pass the path on unchanged.
  std::string here = path + "/" + node.value("name", "?");
  const nlohmann::json* text = nullptr;
  const nlohmann::json* forms = nullptr;
  if (auto c = node.find("components"); c != node.end())
    for (auto& comp : *c) {
      // The pointers refer into the parsed document, which stays unmodified during the walk. If a
      // node holds two components of the same kind, the last one counts.
      if (comp.contains("Text")) text = &comp["Text"];
      if (comp.contains("LanguageTextComponent")) forms = &comp["LanguageTextComponent"];
    }
  if (text && HasLetters(text->value("text", ""))) {
    if (!forms) {
      problems.push_back(here + ": \"" + text->value("text", "") + "\" has no Chinese form");
    } else {
      std::string zh = forms->value("ChineseText", ""), en = forms->value("EnglishText", "");
      // Equal forms are refused because an English text copied into the Chinese field would
      // otherwise pass as translated.
      if (zh.empty() || en.empty() || zh == en) problems.push_back(here + ": needs two different forms");
      if (text->value("text", "") != en) problems.push_back(here + ": the text should start as its English form");
    }
  }
  if (auto ch = node.find("children"); ch != node.end()) CheckTexts(*ch, here, problems);
  if (auto r = node.find("root"); r != node.end()) CheckTexts(*r, path, problems);
  if (auto o = node.find("objects"); o != node.end()) CheckTexts(*o, path, problems);
}

}  // namespace

// The list names files by hand, so a new screen is checked only once it is added here.
TEST_F(FrontendTest, EveryWordOfTheFrontEndExistsInBothLanguages) {
  std::vector<std::string> problems;
  for (const char* file : {"scenes/Consent", "scenes/Loading", "scenes/MainScene", "scenes/LuckyBag",
                           "scenes/LuckyBagRain", "frontend/FrontMenu", "frontend/PlayNavigator", "frontend/Popups",
                           "UI/StartPanel"}) {
    auto text = Resources::LoadText(file);
    ASSERT_TRUE(text) << file;
    CheckTexts(nlohmann::json::parse(*text), file, problems);
  }
  // The joined list is built only when the check fails, because gtest evaluates the streamed
  // message only then.
  EXPECT_TRUE(problems.empty()) << [&] {
    std::string all;
    for (auto& p : problems) all += p + "\n";
    return all;
  }();
}
