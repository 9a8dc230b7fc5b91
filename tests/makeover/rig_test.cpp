// The character rig, the dress-up view, character lock marks, the picture
// lists, and the make-up tools and impacts that act on the rig.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "support/TestEngine.h"
#include "core/platform/Input.h"
#include "core/scene/SceneObject.h"
#include "core/store/Preferences.h"
#include "core/ui/Canvas.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Image.h"
#include "core/ui/RawImage.h"
#include "core/util/Log.h"
#include "makeover/Character.h"
#include "makeover/CharacterScript.h"
#include "makeover/DressUpCharacter.h"
#include "makeover/GameManager.h"
#include "makeover/Impacts.h"
#include "makeover/Masking.h"
#include "makeover/ResourcesLoader.h"
#include "services/SessionManager.h"
#include "makeover/Tools.h"

using namespace core;
using namespace makeover;

namespace {

namespace fs = std::filesystem;

// Runs the rig's components inside a live test engine: each test builds scene objects by hand,
// wires their public fields, then activates them, calls them directly or steps frames, and reads
// the result back. The chosen character, stored preferences and pointer input are shared static
// state, so the fixture clears them around each test and gives each one a new engine. Objects that
// must see their fields on activation are created inactive and switched on last. Tests hold raw
// pointers into the scene, usable only while the engine lives.
class RigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<support::TestEngine>();
    // The process id keeps test processes running side by side off each other's file. Tests in one
    // process share the path, so a leftover is removed before opening.
    prefsFile = fs::temp_directory_path() / ("makeover_rig_" + std::to_string(getpid()) + ".json");
    fs::remove(prefsFile);
    Preferences::Open(prefsFile);
    Input::Reset();
    services::SessionManager::Reset();
    engine->AddSystem<EventSystem>();
  }
  void TearDown() override {
    services::SessionManager::Reset();
    Preferences::DeleteAll();
    // Saving may write the file again, so the removal has to come after it.
    Preferences::Save();
    fs::remove(prefsFile);
    engine.reset();
  }
  template <class T>
  T* Make(const char* name, SceneObject* parent = nullptr) {
    // The object is active from the start, so the component is added before the caller can fill
    // its fields. Where activation itself reads the fields, tests create the object inactive
    // instead.
    return SceneObject::Create(name, parent)->AddComponent<T>();
  }
  // A widget placed by its bottom-left corner in screen pixels.
  SceneObject* Place(SceneObject* parent, const char* name, Rect r) {
    SceneObject* o = SceneObject::Create(name, parent);
    LayoutRect& l = o->GetTransform().Layout();
    // With anchors and pivot all at zero, the anchored position is the offset between the two
    // bottom-left corners. A rect of {100, 100, 40, 120} on the canvas covers x 100 to 140 and y
    // 100 to 220.
    l.anchorMin = l.anchorMax = l.pivot = {0, 0};
    l.anchoredPosition = {r.x, r.y};
    l.sizeDelta = {r.width, r.height};
    return o;
  }

  fs::path prefsFile;
  std::unique_ptr<Engine> engine;
};

TEST_F(RigTest, CharacterLoadsThePicturesOfTheChosenCharacter) {
  services::SessionManager::SelectedCharacter = 9;  // there is no art for 9: every name is tried and missed
  LogCapture log;
  SceneObject* obj = SceneObject::Create("Character", nullptr, false);
  auto* c = obj->AddComponent<Character>();
  c->CharacterFace = Make<Image>("Face", obj);
  c->CharacterHair = Make<Image>("Hair", obj);
  c->CharacterEyebro = Make<Image>("Brows", obj);
  c->CharacterEyeShadesMask = Make<RawImage>("Shadow", obj);
  c->CharacterBlushonMask = Make<RawImage>("Blush", obj);
  // Starting with a real sprite makes the later check meaningful: an empty face then proves the
  // failed load cleared it, not that it was never set.
  c->CharacterFace->sprite = Sprite::Create(std::make_shared<Texture2D>(2, 2));  // replaced by nothing
  obj->SetActive(true);
  engine->Frame();
  for (const char* name : {"makeover/CharactersHairs/9", "makeover/CharactersFaces/9", "makeover/CharactersEyebro/9",
                           "makeover/Masks/EyeShadeMasks/9", "makeover/Masks/BlushonMasks/9"})
    EXPECT_TRUE(log.Contains(name)) << name;
  EXPECT_FALSE(c->CharacterFace->sprite);
  EXPECT_FALSE(c->CharacterBlushonMask->texture);

  // The choice is changed before the second character exists, and its face is wired after creation
  // but before its first frame, which is when the picture is loaded.
  services::SessionManager::SelectedCharacter = 0;
  auto* other = Make<Character>("Second");
  other->CharacterFace = Make<Image>("Face", &other->Object());
  engine->Frame();
  ASSERT_TRUE(other->CharacterFace->sprite);
  EXPECT_EQ(other->CharacterFace->sprite->name, "makeover/CharactersFaces/0");
  EXPECT_EQ(Character::instance.Get(), c);  // the first one keeps the place
}

TEST_F(RigTest, GlitterTogglesAndSparklesOnlyWhenSwitchedOn) {
  auto* c = Make<Character>("Character");
  // Glitter starts hidden, so the three calls below go on, off, on, and the play counts run 1, 1,
  // 2: switching off must not replay the particles.
  SceneObject* glitter = SceneObject::Create("Glitter", &c->Object(), false);
  c->CharacterGliter = glitter->AddComponent<Image>();
  c->EyeShaedsparticlesLeft = Make<ParticleEffect>("Left", &c->Object());
  c->EyeShaedsparticlesRight = Make<ParticleEffect>("Right", &c->Object());
  SceneObject* gloss = SceneObject::Create("Gloss", &c->Object());
  c->CharacterLiploze = gloss->AddComponent<Image>();

  c->SetGliter();
  EXPECT_TRUE(glitter->ActiveSelf());
  EXPECT_EQ(c->EyeShaedsparticlesLeft->PlayCount(), 1);
  c->SetGliter();
  EXPECT_FALSE(glitter->ActiveSelf());
  EXPECT_EQ(c->EyeShaedsparticlesRight->PlayCount(), 1);
  c->SetGliter();
  EXPECT_TRUE(glitter->ActiveSelf());
  EXPECT_EQ(c->EyeShaedsparticlesLeft->PlayCount(), 2);
  EXPECT_EQ(c->EyeShaedsparticlesRight->PlayCount(), 2);

  // Gloss starts visible, unlike the glitter, so the first toggle hides it.
  c->SetLiploze();
  EXPECT_FALSE(gloss->ActiveSelf());
  c->SetLiploze();
  EXPECT_TRUE(gloss->ActiveSelf());
}

TEST_F(RigTest, CharacterButtonShowsItsLockUnlessUnlocked) {
  // The text only labels the row and tells whether anything is stored; the number is what gets
  // written. Just the value 1 counts as unlocked: 0, -1 and a missing key all show the lock.
  struct Case {
    const char* stored;  // nullptr: nothing stored
    int value;
    bool lockShown;
  } cases[] = {{"1", 1, false}, {"0", 0, true}, {"-1", -1, true}, {nullptr, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
    // Clears the key left by the previous row, without which the last row would find -1 instead of
    // nothing.
    Preferences::DeleteAll();
    if (c.stored) Preferences::SetInt("Character4", c.value);
    SceneObject* button = SceneObject::Create("Button", nullptr, false);
    SceneObject* lock = SceneObject::Create("Lock", button);
    // The lock starts in the opposite state to the expected one, so a script that does nothing
    // fails every row.
    lock->SetActive(!c.lockShown);
    auto* s = button->AddComponent<CharacterScript>();
    s->Lock = lock;
    // The index forms the end of the preference key, so 4 reads "Character4".
    s->CharacterIndex = 4;
    button->SetActive(true);
    EXPECT_EQ(lock->ActiveSelf(), c.lockShown);
  }
}

TEST_F(RigTest, DressUpShowsBodyThenHairAndStopsAtABadIndex) {
  auto sprite = [](int w) { return Sprite::Create(std::make_shared<Texture2D>(w, 1)); };
  SceneObject* obj = SceneObject::Create("DressUp", nullptr, false);
  auto* d = obj->AddComponent<DressUpCharacter>();
  d->Character = Make<Image>("Body", obj);
  d->CharacterHairs = Make<Image>("Hair", obj);
  d->CharacterSprite = {sprite(1), sprite(2)};
  // One hair against two bodies: index 1 is valid for a body but already out of range for hair.
  d->CharacterHairSprite = {sprite(3)};
  services::SessionManager::SelectedCharacter = 1;
  obj->SetActive(true);  // each activation shows the chosen body and hair
  EXPECT_EQ(d->Character->sprite, d->CharacterSprite[1]);
  EXPECT_EQ(d->CharacterHairs->sprite, d->CharacterHairSprite[0]);

  d->UpdateCharacter(0, 5);  // body set, hair left as it was
  EXPECT_EQ(d->Character->sprite, d->CharacterSprite[0]);
  EXPECT_EQ(d->CharacterHairs->sprite, d->CharacterHairSprite[0]);
  // Body indices run 0 to 1, so -1 and 2 fall just outside either end. A bad body index leaves the
  // body from the previous call in place.
  d->UpdateCharacter(-1, 0);  // nothing
  d->UpdateCharacter(2, 0);
  EXPECT_EQ(d->Character->sprite, d->CharacterSprite[0]);

  // Counts the calls, to show which impact is told to hide its hair when the current one changes.
  struct Hairy : Impact {
    int hidden = 0;
    void HideHair() override { ++hidden; }
  };
  auto* first = Make<Hairy>("First");
  auto* second = Make<Hairy>("Second");
  d->ChangeCharacter(first);  // nothing current yet: only recorded
  EXPECT_EQ(d->currentImpact.Get(), first);
  // Replacing the current impact hides the hair of the outgoing one, once, and leaves the incoming
  // one alone.
  d->ChangeCharacter(second);
  EXPECT_EQ(first->hidden, 1);
  EXPECT_EQ(second->hidden, 0);
}

TEST_F(RigTest, FolderPicturesInNaturalOrder) {
  auto list = ResourcesLoader::LoadFolder("Lipstick/Brushes");
  ASSERT_EQ(list.size(), 4u);
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->name, "makeover/Lipstick/Brushes/" + std::to_string(i));
  // Filled beforehand so that an empty list afterwards proves the load replaces old contents
  // rather than adding to them.
  ResourcesLoader::hairSprites = list;
  ResourcesLoader::LoadHairSprites();  // no such folders in this game: every list comes back empty
  EXPECT_TRUE(ResourcesLoader::hairSprites.empty());
  EXPECT_TRUE(ResourcesLoader::propSprites.empty());
  EXPECT_TRUE(ResourcesLoader::spriteSave.empty());
}

// A colour layer and a mask layer of 8 x 8 pixels at the screen's corner.
struct Layers {
  RawImage* colour;
  RawImage* mask;
  // This is the masking component, not the fixture's engine of the same name. The scene owns all
  // four objects; the struct only points at them.
  Masking* engine;
  Character* character;
};

Layers MakeLayers(RigTest& t, SceneObject* canvas, std::shared_ptr<Texture2D> cover) {
  (void)t;
  auto place = [&](const char* name) {
    SceneObject* o = SceneObject::Create(name, canvas);
    LayoutRect& l = o->GetTransform().Layout();
    l.anchorMin = l.anchorMax = l.pivot = {0, 0};
    l.sizeDelta = {8, 8};
    return o->AddComponent<RawImage>();
  };
  Layers l;
  l.colour = place("Colour");
  l.mask = place("Mask");
  l.engine = SceneObject::Create("Masking")->AddComponent<Masking>();
  l.character = SceneObject::Create("Character")->AddComponent<Character>();
  // Only the lipstick slots are wired here. A test for another kind of make-up must point that
  // kind's slots at the layers itself.
  l.character->CharacterLipstickBG = l.colour;
  l.character->CharacterLipstickMask = l.mask;
  // The colour layer has no texture at this point; tests that need a merge to succeed must supply
  // one.
  l.engine->SetMasking(l.colour, l.mask, cover, cover);
  return l;
}

std::shared_ptr<Texture2D> Solid(int w, int h, Color32 c) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, c);
  return t;
}

TEST_F(RigTest, ColourChangeMergesFirstAndStopsWhenTheMergeCannotRun) {
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Layers l = MakeLayers(*this, canvas, Solid(8, 8, {200, 150, 150, 255}));
  SceneObject* brushObject = Place(canvas, "Brush", {100, 100, 10, 10});
  Image* brushPicture = brushObject->AddComponent<Image>();
  auto* brush = brushObject->AddComponent<Tool14>();
  auto* lipstick = SceneObject::Create("Swatch")->AddComponent<Impact13>();
  lipstick->ImageLoaction = "Lipstick/";
  lipstick->spriteIndex = 1;
  lipstick->tool14 = brush;

  // No colour picture yet: the merge cannot run, nothing changes.
  {
    LogCapture log;
    lipstick->ApplyImpact(nullptr);
  }
  EXPECT_FALSE(l.colour->texture);
  EXPECT_FALSE(brushPicture->sprite);

  // A colour picture too small for the mask: still nothing.
  l.colour->texture = Solid(4, 4, {255, 0, 0, 255});
  // Holding the old texture lets the check below compare identity, so even a swap for an equal red
  // picture would be noticed.
  auto before = l.colour->texture;
  {
    LogCapture log;
    lipstick->ApplyImpact(nullptr);
  }
  EXPECT_EQ(l.colour->texture, before);

  // Eyeliner: the chosen colour and brush change only once the merge ran.
  auto* liner = SceneObject::Create("Liner")->AddComponent<Impact6>();
  // Index 3 differs from the colour 2 expected below, so a choice stored before the merge
  // succeeded would show. The character has no eyeliner layers wired, which keeps that merge from
  // running.
  liner->spriteIndex = 3;
  {
    LogCapture log;
    liner->ApplyImpact(nullptr);
  }
  EXPECT_EQ(services::SessionManager::Linercolor, 2);
  EXPECT_EQ(services::SessionManager::LinerSelectedBrush, 0);
}

TEST_F(RigTest, ColourChangeKeepsOldStrokesInTheOldColour) {
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  const Color32 bare{200, 150, 150, 255};
  Layers l = MakeLayers(*this, canvas, Solid(8, 8, bare));
  l.engine->paintColor = {0, 0, 0, 0};  // strokes open the cover
  // A small brush keeps the stroke at (2, 2) away from (5, 5), which serves as the untouched
  // pixel.
  l.engine->brushSize = 1;
  l.colour->texture = Solid(8, 8, {255, 0, 0, 255});
  engine->Frame();  // the canvas takes the screen
  auto* swatch = SceneObject::Create("Swatch")->AddComponent<Impact11>();
  // The blush colour impact merges into the blush mask and swaps its colour.
  l.character->CharacterBlushonBG = l.colour;
  l.character->CharacterBlushonMask = l.mask;
  swatch->ImageLoaction = "Blush/";  // real art: bigger than the 8 x 8 mask, so it can take the merge
  swatch->spriteIndex = 2;

  PointerEventData e;
  // The 8 x 8 mask sits at the screen's corner at one texel per pixel, so screen point (2, 2) is
  // texel (2, 2).
  e.position = {2, 2};
  l.engine->OnDrag(e);
  EXPECT_EQ(l.engine->Tex()->GetPixel32(2, 2), Color32{});  // opened: the red beneath shows
  swatch->ApplyImpact(nullptr);
  // The stroked texel goes from bare to clear to red. Were the new picture put in before the
  // merge, the old stroke would take the new colour instead.
  EXPECT_EQ(l.engine->Tex()->GetPixel32(2, 2), (Color32{255, 0, 0, 255}));  // red baked into the mask
  // The cover was never opened here, so the merge must leave its colour as it was.
  EXPECT_EQ(l.engine->Tex()->GetPixel32(5, 5), bare);
  ASSERT_TRUE(l.colour->texture);
  // The name is built from the folder and the index: "Blush/" and 2.
  EXPECT_EQ(l.colour->texture->name, "makeover/Blush/2");
}

TEST_F(RigTest, LockedBrushNeitherFollowsNorTiltsButStillReportsItsFingerDown) {
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  // A zero-sized marker whose x of 300 is the line that decides the tilt.
  SceneObject* mid = Place(canvas, "Mid", {300, 0, 0, 0});
  SceneObject* o = Place(canvas, "Liner", {100, 100, 40, 120});
  o->AddComponent<Image>();
  SceneObject* picked = Place(o, "Picked", {0, 0, 40, 120});
  picked->SetActive(false);
  auto* liner = o->AddComponent<Tool7>();
  liner->image = picked->AddComponent<RawImage>();
  liner->midPoint = mid;
  liner->toolPurchaseType = ToolPurchaseType::None;
  int clicks = 0, drags = 0;
  liner->onClick.Subscribe(*liner, [&](Tool*) { ++clicks; });
  liner->onDrag.Subscribe(*liner, [&](Tool*) { ++drags; });
  engine->RunFor(2);  // the hop is over

  // Taken after the hop has ended, since a position read during it would not be the resting place.
  Vector3 home = o->GetTransform().Position();
  // The point lies in the middle of the brush, 20 pixels right of its corner and 60 above it.
  Input::InjectPointer(0, PointerPhase::Began, {120, 160});
  engine->Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(picked->ActiveSelf());
  ASSERT_TRUE(liner->image->texture);
  EXPECT_EQ(liner->image->texture->name, "makeover/EyeLiner/Brushes/Picked/0");
  // Twelve moves, x 140 to 580, pass both sides of the line at 300, so a locked brush that
  // followed or tilted on either side would be caught.
  for (float x = 140; x < 600; x += 40) {
    Input::InjectPointer(0, PointerPhase::Moved, {x, 400});
    engine->Frame();
  }
  EXPECT_EQ(drags, 0);
  EXPECT_EQ(o->GetTransform().Position(), home);
  EXPECT_EQ(o->GetTransform().Rotation(), 0);
  Input::InjectPointer(0, PointerPhase::Ended, {600, 400});
  engine->Frame();
  EXPECT_FALSE(picked->ActiveSelf());

  // Free, it follows and tilts by the side of the mid line; exactly on the
  // line counts as the left.
  liner->UnlockTool();
  struct Case {
    float fingerX;
    float angle;
  } cases[] = {{450, -60}, {300, 0}, {200, 0}};
  for (const Case& c : cases) {
    Input::InjectPointer(0, PointerPhase::Began, {120, 160});
    engine->Frame();
    Input::InjectPointer(0, PointerPhase::Moved, {c.fingerX, 400});
    engine->Frame();
    // The tilt takes time to settle, so the angle is read only after this wait.
    engine->RunFor(0.6);
    EXPECT_NEAR(o->GetTransform().Rotation(), c.angle, 0.01) << c.fingerX;
    // The corner itself goes to the finger, with no grab offset kept: a finger at 450 puts it at
    // 450, not 430.
    EXPECT_NEAR(o->GetTransform().Position().x, c.fingerX, 0.01);
    Input::InjectPointer(0, PointerPhase::Ended, {c.fingerX, 400});
    engine->Frame();
    EXPECT_NEAR(o->GetTransform().Position().x, home.x, 0.01);  // back where the drag began
    EXPECT_NEAR(o->GetTransform().Position().y, home.y, 0.01);
    engine->RunFor(0.2);
  }
  // One move per case gives three drags; the twelve moves made while locked added none.
  EXPECT_EQ(drags, 3);
}

}  // namespace
