#pragma once
// Character selection: an unlocked character is chosen (a sparkle at its
// button, then "GamePlay" 0.8 s later); a locked one asks the host for a
// rewarded video and is unlocked for good when it was watched.
#include <string>
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "makeover/ParticleEffect.h"

namespace frontend {

class CharacterSelectionScript : public core::Component {
 public:
  static void Describe(core::TypeBuilder<CharacterSelectionScript>& t);
  core::Ref<makeover::ParticleEffect> onclickParticles;
  core::Ref<core::SceneObject> Panel1;
  core::Ref<core::SceneObject> Panel2;
  // Button k selects character k.
  std::vector<core::Ref<core::Button>> characterButtons;

  void Awake() override;
  void SelectCharacter(int CharacterIndex);
  void OnBackbtn();

  // "Character" + index: 1 unlocked; 0, -1 (absent) and anything else locked.
  static std::string CharacterKey(int index);
  static bool IsUnlocked(int index);

  static constexpr double kLoadDelay = 0.8;  // game seconds
  static constexpr std::string_view kPlayScene = "GamePlay";
  static constexpr std::string_view kVideoTag = "unLock";

 private:
  void Unlocked(int index);
};

// The in-scene variant: no locks, no scene change; it switches panels.
class CharacterSelection : public core::Component {
 public:
  static void Describe(core::TypeBuilder<CharacterSelection>& t);
  core::Ref<core::SceneObject> CharacterSelectionPanel;
  core::Ref<core::SceneObject> GamePlayPanel;
  std::vector<core::Ref<core::Button>> characterButtons;  // button k: character k

  void Awake() override;
  void Character(int no);
};

// First-run seeding of the character locks: 0 free, 1 to 5 locked.
class GameStore : public core::Component {
 public:
  void Start() override;
  static void Seed();

  static constexpr std::string_view kVersionKey = "version";
  static constexpr std::string_view kVersion = "init";
  static constexpr int kCharacters = 6;
};

}  // namespace frontend
