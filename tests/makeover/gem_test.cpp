// Placed gems: dragged by the finger, removed by a long press that began on
// them, and never by a finger held somewhere else.
#include "catalogue_fixture.h"
#include "makeover/GemScript.h"

using namespace core;
using namespace makeover;
using catalogue::B;
using catalogue::E;

namespace {

class GemTest : public catalogue::Scene {
 protected:
  GemScript* AddGem(Rect r) {
    SceneObject* o = Place(nullptr, "Gem", r);
    o->AddComponent<Image>();
    auto* g = o->AddComponent<GemScript>();
    g->content = Place(o, "Ring", {0, 0, r.width, r.height}, false);
    return g;
  }
  static bool Alive(const Ref<GemScript>& g) { return g && !g->Object().IsDestroyed(); }
};

TEST_F(GemTest, HeldLongEnoughWithoutLiftingItGoes) {
  struct Case {
    const char* name;
    std::vector<double> holds;  // seconds pressed on the gem, lifted in between
    bool removed;
  } cases[] = {
      {"0.5 s, lifted, 0.5 s", {0.5, 0.5}, false},
      {"0.7 s", {0.7}, false},
      {"0.82 s", {0.82}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<GemScript> gem(AddGem({100, 100, 80, 80}));
    EXPECT_FLOAT_EQ(gem->holdTime, 0.8f);
    engine->Frame();
    for (double hold : c.holds) {
      Down({140, 140});
      engine->RunFor(hold);
      Up({140, 140});
    }
    EXPECT_EQ(!Alive(gem), c.removed);
    if (Alive(gem)) {
      EXPECT_EQ(gem->acumTime, 0);
      SceneObject::Destroy(&gem->Object());
    }
    engine->Frame();
  }
}

// A finger held elsewhere used to remove every gem; now only the gem the
// press began on counts it.
TEST_F(GemTest, OnlyThePressedGemCountsAndOnlyItsOwnFinger) {
  Ref<GemScript> a(AddGem({100, 100, 80, 80}));
  Ref<GemScript> b(AddGem({400, 100, 80, 80}));
  engine->Frame();

  // Painting somewhere else for two seconds.
  Pointer(B, {700, 1200}, 3);
  engine->RunFor(2.0);
  Pointer(E, {700, 1200}, 3);
  engine->Frame();
  EXPECT_TRUE(Alive(a));
  EXPECT_TRUE(Alive(b));
  EXPECT_EQ(a->acumTime, 0);

  // A long press on one gem, with another finger held elsewhere meanwhile.
  Pointer(B, {900, 1500}, 2);
  Pointer(B, {440, 140}, 1);
  engine->Frame();
  engine->RunFor(1.0);
  EXPECT_TRUE(Alive(a));
  EXPECT_FALSE(Alive(b));
  Pointer(E, {900, 1500}, 2);
  Pointer(E, {440, 140}, 1);
  engine->Frame();
  EXPECT_TRUE(Alive(a));
}

TEST_F(GemTest, DraggedItFollowsTheFingerAndStays) {
  Ref<GemScript> gem(AddGem({100, 100, 80, 80}));
  engine->Frame();
  Down({140, 140});
  for (int i = 1; i <= 90; ++i) Move({140.0f + 4 * static_cast<float>(i), 140.0f + 2 * static_cast<float>(i)});
  ASSERT_TRUE(Alive(gem));  // a drag of 1.5 s is no long press
  EXPECT_EQ(gem->GetTransform().Position(), Vector3(500, 320, 0));
  Up({500, 320});
  EXPECT_EQ(gem->GetTransform().Position(), Vector3(500, 320, 0));

  // Selection shows the ring.
  EventSystem::Current()->SetSelected(&gem->Object());
  EXPECT_TRUE(gem->content->ActiveSelf());
  EventSystem::Current()->SetSelected(nullptr);
  EXPECT_FALSE(gem->content->ActiveSelf());
}

}  // namespace
