// Character selection on the real front menu: first-run seeding, unlocking a
// character by a rewarded video, and choosing one.
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "frontend/CharacterSelectionScript.h"
#include "frontend/MenuScript.h"
#include "makeover/CharacterScript.h"
#include "makeover/ParticleEffect.h"

using namespace core;
using frontend::CharacterSelectionScript;
using frontend::GameStore;

namespace {

// Runs the stored character locks through seeding, a rewarded video and the choice of a character.
// The locks live in Preferences, so the tests compare stored numbers with what the cards show.
// CharacterSelectionTest seeds them, loads MainScene and opens the selection screen; its tests
// then tap cards, and Host plays the video's answer. Sent() hands over the commands since its last
// call, so it must be emptied before an exact comparison.
std::vector<int> Locks() {
  std::vector<int> out;
  // The default of -1 keeps a missing key apart from a stored 0, which a default of 0 would hide.
  for (int i = 0; i < GameStore::kCharacters; ++i) out.push_back(Preferences::GetInt(CharacterSelectionScript::CharacterKey(i), -1));
  return out;
}

}  // namespace

TEST_F(FrontendTest, CharacterLocksAreSeededOnceByTheVersionMarker) {
  struct Row {
    const char* what;
    std::function<void()> before;
    std::vector<int> after;
    std::string version;
  };
  const std::vector<Row> rows = {
      {"first run", [] {}, {1, 0, 0, 0, 0, 0}, "init"},
      {"a later run keeps an unlock",
       [] {
         // Seeds first, so the loop's own Seed() is the second one and must leave the 1 stored for
         // Character3 alone.
         GameStore::Seed();
         Preferences::SetInt("Character3", 1);
       },
       {1, 0, 0, 1, 0, 0}, "init"},
      // Missing keys are not repaired: every character reads as locked.
      {"marker without keys", [] { Preferences::SetString("version", "1.2"); }, {-1, -1, -1, -1, -1, -1}, "1.2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The rows share one store; a marker left by the row before would stop the next first run from
    // seeding.
    Preferences::DeleteAll();
    r.before();
    GameStore::Seed();
    EXPECT_EQ(Locks(), r.after);
    EXPECT_EQ(Preferences::GetString("version"), r.version);
    // Only a stored 1 counts as unlocked: the third row's -1 must read as locked just like a 0.
    for (int i = 0; i < GameStore::kCharacters; ++i)
      EXPECT_EQ(CharacterSelectionScript::IsUnlocked(i), r.after[static_cast<size_t>(i)] == 1) << i;
  }
}

class CharacterSelectionTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    MakeReceiver();
    GameStore::Seed();
    Load("MainScene");
    selection = SceneObject::FindObjectOfType<CharacterSelectionScript>(true);
    ASSERT_NE(selection, nullptr);
    // Card() indexes without a bounds check, so a shorter list has to end the test here.
    ASSERT_EQ(selection->characterButtons.size(), 6u);
    SceneObject::FindObjectOfType<frontend::MenuScript>()->GoToSelectionScreen();
    engine.Frame();
    // Drops what the scene and the menu sent while starting, so that a test's first comparison
    // holds only its own tap.
    Sent();
  }
  SceneObject* Card(int i) { return &selection->characterButtons[static_cast<size_t>(i)]->Object(); }
  SceneObject* LockMark(int i) { return Card(i)->GetComponent<makeover::CharacterScript>()->Lock.Get(); }

  // Belongs to the loaded scene: after another Load it must be looked up again before Card() or
  // LockMark() is used.
  CharacterSelectionScript* selection = nullptr;
};

TEST_F(CharacterSelectionTest, AWatchedVideoUnlocksForGoodAndGoesOnToPlay) {
  for (const char* lang : {"en", "zh"}) {
    SCOPED_TRACE(lang);
    SetLanguage(lang);
    bool zh = std::string(lang) == "zh";
    // Each pass needs a character that is still locked. The store is kept between passes, so
    // English unlocks 3 and Chinese takes 4.
    int who = zh ? 4 : 3;
    std::string key = CharacterSelectionScript::CharacterKey(who);
    ASSERT_TRUE(LockMark(who)->ActiveInHierarchy());

    // Not watched to the end: a notice, and the character stays locked.
    Tap(Card(who));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowVideo|unLock"}));
    Host("callFail", "closed");
    EXPECT_EQ(Sent(), (std::vector<std::string>{zh ? "ADShowAlert|完整观看视频获取奖励" : "ADShowAlert|Watch videos to earn rewards"}));
    EXPECT_EQ(Preferences::GetInt(key, -1), 0);
    EXPECT_TRUE(LockMark(who)->ActiveInHierarchy());
    // Longer than the delay before play loads (under 0.85 s, see below), so a load wrongly started
    // by the failed video would show.
    engine.RunFor(1);
    EXPECT_EQ(Scenes::Active().name, "MainScene");

    // Watched: stored 1, the unlock notice, the lock mark goes, and the
    // selection goes on as for an unlocked character.
    Tap(Card(who));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowVideo|unLock"}));
    Host("callMsg", "done");
    EXPECT_EQ(Preferences::GetInt(key, -1), 1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{zh ? "ADShowAlert|解锁成功" : "ADShowAlert| Unlocked for successfully",
                                                 "ADShowNative|105"}));
    EXPECT_FALSE(LockMark(who)->ActiveInHierarchy());
    EXPECT_EQ(services::SessionManager::SelectedCharacter, who);
    if (!zh) {
      // Brackets the delay: still MainScene after 0.7 s, GamePlay by 0.85 s in total.
      engine.RunFor(0.7);
      EXPECT_EQ(Scenes::Active().name, "MainScene");
      engine.RunFor(0.15);
      EXPECT_EQ(Scenes::Active().name, "GamePlay");
      // The unlock survives a restart of the selection.
      Load("MainScene");
      selection = SceneObject::FindObjectOfType<CharacterSelectionScript>(true);
      SceneObject::FindObjectOfType<frontend::MenuScript>()->GoToSelectionScreen();
      engine.Frame();
      EXPECT_FALSE(LockMark(who)->ActiveInHierarchy());
      // One video unlocks one character; the Chinese pass also relies on 4 being locked here.
      EXPECT_TRUE(LockMark(4)->ActiveInHierarchy());
      Sent();
    }
  }
}

// With no video in between, the tap itself sends the single command, sets the selected character
// and starts the delay, which ends between 0.75 and 0.85 s after the tap.
TEST_F(CharacterSelectionTest, AnUnlockedCharacterSparklesAtItsButtonAndLoadsPlayAfterADelay) {
  Tap(Card(0));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ADShowNative|105"}));
  EXPECT_EQ(services::SessionManager::SelectedCharacter, 0);
  makeover::ParticleEffect* fx = selection->onclickParticles.Get();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->PlayCount(), 1);
  Vector3 at = fx->GetTransform().Position(), card = Card(0)->GetTransform().Position();
  EXPECT_NEAR(at.x, card.x, 0.5);
  EXPECT_NEAR(at.y, card.y, 0.5);
  engine.RunFor(0.75);
  EXPECT_EQ(Scenes::Active().name, "MainScene");
  engine.RunFor(0.1);
  EXPECT_EQ(Scenes::Active().name, "GamePlay");
}

// Menu replaces the selection scene while the video is still unanswered. The late answer must
// still store the unlock and show the notice, but must not pull the player out of Menu into play.
TEST_F(CharacterSelectionTest, AVideoAnsweredAfterTheScreenWentStillUnlocks) {
  Tap(Card(2));
  Sent();
  Load("Menu");
  Host("callMsg", "done");
  EXPECT_EQ(Preferences::GetInt("Character2"), 1);
  // Searches instead of comparing the whole list, as loading Menu may send commands of its own.
  EXPECT_TRUE(SentContains(Sent(), "ADShowAlert| Unlocked for successfully"));
  engine.RunFor(1);
  EXPECT_EQ(Scenes::Active().name, "Menu");
}

TEST_F(FrontendTest, InSceneSelectionSwitchesPanelsWithoutLocks) {
  auto* root = SceneObject::Create("Root");
  auto* selectionPanel = SceneObject::Create("Selection", root);
  auto* playPanel = SceneObject::Create("Play", root, false);
  auto* c = root->AddComponent<frontend::CharacterSelection>();
  c->CharacterSelectionPanel.Reset(selectionPanel);
  c->GamePlayPanel.Reset(playPanel);
  c->Character(5);  // locked, but this variant does not ask
  EXPECT_EQ(services::SessionManager::SelectedCharacter, 5);
  EXPECT_EQ(services::SessionManager::currentScreen, "Screen1");
  EXPECT_FALSE(selectionPanel->ActiveSelf());
  EXPECT_TRUE(playPanel->ActiveSelf());
  // An empty recording shows that neither a video nor a notice was asked for.
  EXPECT_TRUE(Sent().empty());
}
