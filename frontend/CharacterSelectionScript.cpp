/*
 * Runs character choice in two forms and seeds the stored locks both rest on at first run. In the
 * locked form a press reads the character's preference: an unlocked one is recorded in the session
 * and the play scene is loaded after a delay, while a locked one goes to the host for a video,
 * whose callback stores the unlock and repeats the selection. The in-scene form records the choice
 * and swaps panels, with no look at the locks. Seeding and checking meet only through the shared
 * preference key.
 */
#include "frontend/CharacterSelectionScript.h"

#include "core/data/Registry.h"
#include "core/scene/Scene.h"
#include "core/scene/Transform.h"
#include "core/store/Preferences.h"
#include "core/ui/EventSystem.h"
#include "services/LanguageManager.h"
#include "services/MusicManager.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "maker/ConsoliVelmUtills.h"
#include "makeover/CharacterScript.h"
#include "services/SessionManager.h"

namespace frontend {

void CharacterSelectionScript::Describe(core::TypeBuilder<CharacterSelectionScript>& t) {
  t.Field("onclickParticles", &CharacterSelectionScript::onclickParticles);
  t.Field("Panel1", &CharacterSelectionScript::Panel1);
  t.Field("Panel2", &CharacterSelectionScript::Panel2);
  t.Field("characterButtons", &CharacterSelectionScript::characterButtons);
  t.Method("OnBackbtn", &CharacterSelectionScript::OnBackbtn);
}

void CharacterSelection::Describe(core::TypeBuilder<CharacterSelection>& t) {
  t.Field("CharacterSelectionPanel", &CharacterSelection::CharacterSelectionPanel);
  t.Field("GamePlayPanel", &CharacterSelection::GamePlayPanel);
  t.Field("characterButtons", &CharacterSelection::characterButtons);
}


namespace {

// Notices for the unlock flow, in the current language.
const std::string kFailZh = "完整观看视频获取奖励";
const std::string kFailEn = "Watch videos to earn rewards";
const std::string kUnlockZh = "解锁成功";
const std::string kUnlockEn = " Unlocked for successfully";

// The index is captured by value and counts empty slots too, so with slot 1 empty, slot 2 still
// selects character 2.
template <class C>
void BindButtons(C& owner, const std::vector<core::Ref<core::Button>>& buttons, void (C::*select)(int)) {
  for (size_t k = 0; k < buttons.size(); ++k)
    if (core::Button* b = buttons[k].Get())
      b->onClick.Subscribe(owner, [&owner, select, k] { (owner.*select)(static_cast<int>(k)); });
}

}  // namespace

// Index 3 gives "Character3". Seeding, checking and unlocking all build the key here; changing its
// form would orphan the unlocks players have already stored.
std::string CharacterSelectionScript::CharacterKey(int index) { return "Character" + std::to_string(index); }

bool CharacterSelectionScript::IsUnlocked(int index) {
  return core::Preferences::GetInt(CharacterKey(index), -1) == 1;
}

void CharacterSelectionScript::Awake() { BindButtons(*this, characterButtons, &CharacterSelectionScript::SelectCharacter); }

void CharacterSelectionScript::SelectCharacter(int CharacterIndex) {
  int i = CharacterIndex;
  if (!IsUnlocked(i)) {
    services::MusicManager::PlayClick();
    // The answer can arrive after this screen is destroyed, so the callback holds a reference it
    // can test instead of a bare this.
    core::Ref<CharacterSelectionScript> screen(this);
    host::ClientIdeSystem::Control("ADShowVideo", kVideoTag, host::ClientIdeSystem::VideoCallback([screen, i](bool watched) {
      if (!watched) {
        host::ClientIdeSystem::Control("ADShowAlert", services::LanguageManager::Pick(kFailZh, kFailEn));
        return;
      }
      // A watched video is never lost, even when the screen went meanwhile.
      core::Preferences::SetInt(CharacterKey(i), 1);
      // Saved before the notice and before any screen work, so the unlock doesn't depend on what
      // follows.
      core::Preferences::Save();
      host::ClientIdeSystem::Control("ADShowAlert", services::LanguageManager::Pick(kUnlockZh, kUnlockEn));
      if (CharacterSelectionScript* s = screen.Get()) {
        s->Unlocked(i);
        // The stored value is now 1, so this second pass skips the lock branch and goes straight
        // to the choice, without asking for another video.
        s->SelectCharacter(i);
      }
    }));
    return;
  }
  host::AdShow::AdLevelChoose();
  services::MusicManager::PlayClick();
  // The sparkle goes to the button that took the press; without one it
  // stays where it is.
  if (makeover::ParticleEffect* fx = onclickParticles.Get()) {
    core::EventSystem* es = core::EventSystem::Current();
    if (core::SceneObject* pressed = es ? es->CurrentSelected() : nullptr)
      fx->GetTransform().SetPosition(pressed->GetTransform().Position());
    fx->Play();
  }
  // Set before the load is queued, so the choice is already in place when the play scene opens.
  services::SessionManager::SelectedCharacter = i;
  Invoke(kLoadDelay, [] { core::Scenes::LoadScene(kPlayScene); });
}

void CharacterSelectionScript::Unlocked(int index) {
  // Lock marks of this character show the change at once.
  for (auto* mark : core::SceneObject::FindObjectsOfType<makeover::CharacterScript>(true))
    if (mark->CharacterIndex == index)
      if (core::SceneObject* lock = mark->Lock.Get()) lock->SetActive(false);
}

void CharacterSelectionScript::OnBackbtn() {
  services::MusicManager::PlayClick();
  if (core::SceneObject* o = Panel1.Get()) o->SetActive(false);
  if (core::SceneObject* o = Panel2.Get()) o->SetActive(true);
}

void CharacterSelection::Awake() { BindButtons(*this, characterButtons, &CharacterSelection::Character); }

void CharacterSelection::Character(int no) {
  if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlaySound(m->GamePlay);
  services::SessionManager::SelectedCharacter = no;
  if (core::SceneObject* o = CharacterSelectionPanel.Get()) o->SetActive(false);
  if (core::SceneObject* o = GamePlayPanel.Get()) o->SetActive(true);
  services::SessionManager::currentScreen = "Screen1";
  maker::ConsoliVelmUtills::hideBanner();
}

void GameStore::Start() { Seed(); }

// On a first run this leaves Character0 at 1 and Character1 to Character5 at 0. The version text
// must stay non-empty: an empty one would look like a first run at each start and lock earned
// characters again.
void GameStore::Seed() {
  // "version" is the only first-run marker; later runs never reset the locks.
  if (!core::Preferences::GetString(kVersionKey, "").empty()) return;
  core::Preferences::SetString(kVersionKey, kVersion);
  core::Preferences::SetInt(CharacterSelectionScript::CharacterKey(0), 1);
  for (int i = 1; i < kCharacters; ++i) core::Preferences::SetInt(CharacterSelectionScript::CharacterKey(i), 0);
  core::Preferences::Save();
}

}  // namespace frontend
