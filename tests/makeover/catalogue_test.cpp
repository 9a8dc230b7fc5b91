// The tool kinds, driven by real pointer events: which touches each kind
// answers, the mask-layer set-up after activation, and the brushes.
#include <functional>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "core/anim/Tween.h"
#include "makeover/Masking.h"
#include "makeover/ParticleEffect.h"
#include "makeover/Tools.h"

using namespace core;
using namespace makeover;

namespace {

using Make = std::function<Tool*(SceneObject*)>;
template <class T>
Make Kind() {
  return [](SceneObject* o) -> Tool* { return o->AddComponent<T>(); };
}

class ToolCatalogueTest : public catalogue::Scene {
 protected:
  // A tool with its own picture, placed in its own group.
  Tool* AddTool(const Make& make, Rect r, bool groupActive = true) {
    SceneObject* g = Group("Group", groupActive);
    SceneObject* o = Place(g, "Tool", r);
    o->AddComponent<Image>();
    Tool* t = make(o);
    t->ID = "T";
    // Every event carries the tool's own instance.
    t->onClick.Subscribe(*t, [this, t](Tool* from) { EXPECT_EQ(from, t); ++clicks; });
    t->onDragBegin.Subscribe(*t, [this](Tool*) { ++otherEvents; });
    t->onDrag.Subscribe(*t, [this, t](Tool* from) { EXPECT_EQ(from, t); ++drags; });
    t->onDragEnd.Subscribe(*t, [this](Tool*) { ++otherEvents; });
    return t;
  }
  int clicks = 0, drags = 0, otherEvents = 0;
};

TEST_F(ToolCatalogueTest, EachKindAnswersItsOwnTouchesOnly) {
  struct Case {
    const char* name;
    Make make;
    bool down, up, tap, begin, step, end;
  } cases[] = {
      {"Tool1", Kind<Tool1>(), 1, 0, 0, 0, 0, 0},   {"Tool2", Kind<Tool2>(), 1, 0, 0, 0, 0, 0},
      {"Tool3", Kind<Tool3>(), 1, 1, 0, 1, 1, 1},   {"Tool4", Kind<Tool4>(), 1, 0, 0, 1, 1, 1},
      {"Tool5", Kind<Tool5>(), 1, 0, 0, 0, 0, 0},   {"Tool6", Kind<Tool6>(), 1, 0, 0, 0, 1, 1},
      {"Tool7", Kind<Tool7>(), 1, 1, 0, 1, 1, 1},   {"Tool8", Kind<Tool8>(), 1, 0, 0, 0, 0, 0},
      {"Tool9", Kind<Tool9>(), 1, 0, 0, 0, 1, 1},   {"Tool10", Kind<Tool10>(), 1, 1, 0, 1, 1, 1},
      {"Tool11", Kind<Tool11>(), 1, 0, 0, 0, 0, 0}, {"Tool12", Kind<Tool12>(), 1, 1, 0, 1, 1, 1},
      {"Tool13", Kind<Tool13>(), 1, 0, 0, 0, 0, 0}, {"Tool14", Kind<Tool14>(), 1, 1, 0, 1, 1, 1},
      {"Tool15", Kind<Tool15>(), 1, 0, 0, 1, 1, 1}, {"Tool16", Kind<Tool16>(), 0, 0, 1, 0, 0, 0},
      {"Tool17", Kind<Tool17>(), 0, 0, 1, 0, 0, 0}, {"Tool18", Kind<Tool18>(), 0, 0, 1, 0, 0, 0},
  };
  SceneObject* holder = SceneObject::Create("Holder", nullptr, false);  // never wakes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tool* t = c.make(holder);
    EXPECT_EQ(t->TypeName(), c.name);
    EXPECT_EQ(dynamic_cast<IPointerDownHandler*>(t) != nullptr, c.down);
    EXPECT_EQ(dynamic_cast<IPointerUpHandler*>(t) != nullptr, c.up);
    EXPECT_EQ(dynamic_cast<IPointerClickHandler*>(t) != nullptr, c.tap);
    EXPECT_EQ(dynamic_cast<IBeginDragHandler*>(t) != nullptr, c.begin);
    EXPECT_EQ(dynamic_cast<IDragHandler*>(t) != nullptr, c.step);
    EXPECT_EQ(dynamic_cast<IEndDragHandler*>(t) != nullptr, c.end);
  }
}

TEST_F(ToolCatalogueTest, SimpleToolsReportAFingerDownOrATapAndNothingElse) {
  struct Case {
    const char* name;
    Make make;
    bool tapOnly;
    bool records;  // keeps the drag's last event while Free
    ToolPurchaseType kind = ToolPurchaseType::Free;
  } cases[] = {
      {"Tool1", Kind<Tool1>(), false, false},
      {"Tool2", Kind<Tool2>(), false, false},
      {"Tool4", Kind<Tool4>(), false, true},
      {"Tool4 not free", Kind<Tool4>(), false, false, ToolPurchaseType::None},
      {"Tool6", Kind<Tool6>(), false, true},
      {"Tool9", Kind<Tool9>(), false, true},
      {"Tool15", Kind<Tool15>(), false, true},
      {"Tool15 locked", Kind<Tool15>(), false, false, ToolPurchaseType::WatchVideo},
      {"Tool5", Kind<Tool5>(), false, false},
      {"Tool16", Kind<Tool16>(), true, false},
      {"Tool17", Kind<Tool17>(), true, false},
      {"Tool18", Kind<Tool18>(), true, false},
  };
  const Vector2 on{150, 150}, away{700, 900};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tool* t = AddTool(c.make, {100, 100, 100, 100});
    t->toolPurchaseType = c.kind;
    engine->Frame();
    Vector3 home = t->GetTransform().Position();
    clicks = drags = otherEvents = 0;

    // Held without lifting: only the finger-down kinds have spoken.
    Down(on);
    EXPECT_EQ(clicks, c.tapOnly ? 0 : 1);
    Up(on);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(t->pointerEventData.position, on);

    // Down, dragged away and lifted there: no tap; the recorders keep the
    // drag's last event but never move.
    clicks = 0;
    Down(on);
    Move({400, 500});
    Up(away);
    EXPECT_EQ(clicks, c.tapOnly ? 0 : 1);
    EXPECT_EQ(t->pointerEventData.position, c.records ? away : on);
    EXPECT_EQ(t->GetTransform().Position(), home);
    EXPECT_EQ(drags + otherEvents, 0);
    SceneObject::Destroy(t->Object().Parent());
    engine->Frame();
  }
}

TEST_F(ToolCatalogueTest, CleaningToolSparklesBeforeItReportsTheFingerDown) {
  auto* t = static_cast<Tool1*>(AddTool(Kind<Tool1>(), {100, 100, 100, 100}));
  auto* sparkles = Place(nullptr, "Sparkles", {0, 0, 10, 10}, false)->AddComponent<ParticleEffect>();
  t->particles = sparkles;
  int playsAtClick = -1;
  t->onClick.Subscribe(*t, [&](Tool*) { playsAtClick = sparkles->PlayCount(); });
  Down({150, 150});
  EXPECT_EQ(playsAtClick, 1);
  Up({150, 150});
  // Without a particle effect the click still comes.
  t->particles.Reset();
  Down({150, 150});
  EXPECT_EQ(clicks, 2);
}

// ---- mask-layer tools ------------------------------------------------------------

class MaskLayerTest : public ToolCatalogueTest {
 protected:
  void SetUp() override {
    ToolCatalogueTest::SetUp();
    painter = SceneObject::Create("Masking")->AddComponent<Masking>();
  }
  struct Layers {
    RawImage* colour;
    RawImage* mask;
  };
  Layers MakeLayers(const std::string& name) {
    return {Place(nullptr, name + "Colour", {0, 0, 8, 8})->AddComponent<RawImage>(),
            Place(nullptr, name + "Mask", {0, 0, 8, 8})->AddComponent<RawImage>()};
  }
  // A tool of the kind in a hidden group, with its layers and start mask.
  Tool* MakeTool(const std::string& kind, Layers l, std::shared_ptr<Texture2D> start) {
    auto setLayers = [&](auto* t) {
      t->bgImage = l.colour;
      t->maskImage = l.mask;
      return t;
    };
    Tool* t = nullptr;
    if (kind == "Tool3") {
      auto* b = static_cast<Tool3*>(AddTool(Kind<Tool3>(), {500, 100, 40, 40}, false));
      setLayers(b)->bgTexture = start;  // TopTexture comes from the art
      t = b;
    } else {
      Make maker = kind == "Tool5"    ? Kind<Tool5>()
                   : kind == "Tool8"  ? Kind<Tool8>()
                   : kind == "Tool11" ? Kind<Tool11>()
                                      : Kind<Tool13>();
      auto* m = static_cast<MaskLayerTool*>(AddTool(maker, {500, 100, 40, 40}, false));
      if (kind != "Tool11") setLayers(m)->Default = start;  // Tool11 loads its own
      else setLayers(m);
      t = m;
    }
    return t;
  }
  Masking* painter = nullptr;
};

// Set up once, 0.4 s (game time) after the first activation; every later
// activation only points the engine back at that mask, strokes and all, at
// once and whatever the clock. (Showing a group again used to start its mask
// afresh: a child's lipstick vanished when she tapped the tab again.)
TEST_F(MaskLayerTest, SetsUpItsLayerOnceAndKeepsTheStrokesWhenShownAgain) {
  services::SessionManager::SelectedCharacter = 2;
  Art("Masks/BlushonMasks/2", 8, 8, {0, 0, 0, 200});
  Art("Masks/EyeShadeMasks/2", 8, 8, {0, 0, 0, 100});
  struct Case {
    const char* kind;
    const char* mask;  // the art the mask starts from, or null for the scene's Default
  } cases[] = {{"Tool5", nullptr},
               {"Tool8", nullptr},
               {"Tool13", nullptr},
               {"Tool11", "makeover/Masks/BlushonMasks/2"},
               {"Tool3", "makeover/Masks/EyeShadeMasks/2"}};
  Layers other = MakeLayers("Other");
  Tool* otherTool = MakeTool("Tool13", other, catalogue::Solid(8, 8, {0, 0, 0, 255}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Layers l = MakeLayers(c.kind);
    auto start = catalogue::Solid(8, 8, {0, 0, 0, 255});
    Tool* t = MakeTool(c.kind, l, start);
    SceneObject* group = t->Object().Parent();

    group->SetActive(true);
    engine->RunFor(0.35);
    EXPECT_NE(painter->rawImage.Get(), l.mask);
    engine->RunFor(0.1);
    ASSERT_EQ(painter->rawImage.Get(), l.mask);
    EXPECT_EQ(painter->bgImage.Get(), l.colour);
    ASSERT_TRUE(painter->MaskTexture);
    if (c.mask) {
      EXPECT_EQ(painter->MaskTexture->name, c.mask);
    } else {
      EXPECT_EQ(painter->MaskTexture, start);
    }
    const Color32 fresh = painter->Tex()->GetPixel32(3, 3);
    auto mine = painter->Tex();

    painter->paintColor = {255, 0, 0, 255};
    PointerEventData e;
    e.position = {3, 3};
    painter->OnDrag(e);
    ASSERT_NE(painter->Tex()->GetPixel32(3, 3), fresh);

    // Another group in between, then this one again, tapped twice, with
    // game time standing still: back at once, the stroke kept.
    group->SetActive(false);
    otherTool->Object().Parent()->SetActive(true);
    engine->RunFor(0.5);
    ASSERT_EQ(painter->rawImage.Get(), other.mask);
    otherTool->Object().Parent()->SetActive(false);
    Time::SetTimeScale(0);
    for (int tap = 0; tap < 2; ++tap) {
      group->SetActive(false);
      group->SetActive(true);
      engine->Frame();
    }
    EXPECT_EQ(painter->rawImage.Get(), l.mask);
    EXPECT_EQ(painter->bgImage.Get(), l.colour);
    EXPECT_EQ(painter->Tex(), mine);
    EXPECT_EQ(painter->Tex()->GetPixel32(3, 3), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(painter->Pixels(), painter->Tex()->RawData());
    Time::SetTimeScale(1);
    engine->RunFor(1.0);
    EXPECT_EQ(painter->Tex()->GetPixel32(3, 3), (Color32{255, 0, 0, 255})) << "set up again later";
    EXPECT_EQ(l.mask->texture, mine);
    SceneObject::Destroy(group);
    engine->Frame();
  }
}

// A group shown for a moment and hidden again before its set-up: the set-up
// is dropped, so it can never point the engine away from the group on show.
TEST_F(MaskLayerTest, ASetUpStillWaitingIsDroppedWhenTheGroupIsHidden) {
  Layers a = MakeLayers("A"), b = MakeLayers("B");
  Tool* first = MakeTool("Tool5", a, catalogue::Solid(8, 8, {0, 0, 0, 255}));
  Art("Masks/EyeShadeMasks/0", 8, 8, {0, 0, 0, 100});
  Tool* second = MakeTool("Tool3", b, catalogue::Solid(8, 8, {0, 0, 0, 255}));
  first->Object().Parent()->SetActive(true);
  engine->RunFor(0.2);
  first->Object().Parent()->SetActive(false);
  second->Object().Parent()->SetActive(true);
  engine->RunFor(0.1);
  second->Object().Parent()->SetActive(false);  // the eye-shadow brush too
  second->Object().Parent()->SetActive(true);
  engine->RunFor(1.0);
  EXPECT_EQ(painter->rawImage.Get(), b.mask);
  EXPECT_FALSE(painter->HasLayer(a.mask));
}

TEST_F(MaskLayerTest, TheLastSetUpDecidesTheMaskAndAMissingMaskChangesNothing) {
  Layers a = MakeLayers("A"), b = MakeLayers("B");
  Tool* first = MakeTool("Tool5", a, catalogue::Solid(8, 8, {0, 0, 0, 255}));
  Tool* second = MakeTool("Tool8", b, catalogue::Solid(8, 8, {0, 0, 0, 255}));
  first->Object().Parent()->SetActive(true);
  engine->Frame();
  second->Object().Parent()->SetActive(true);
  engine->RunFor(0.5);
  EXPECT_EQ(painter->rawImage.Get(), b.mask);

  // The blush mask of a character without art: the engine keeps its layers.
  services::SessionManager::SelectedCharacter = 5;
  Layers c = MakeLayers("C");
  Tool* blush = MakeTool("Tool11", c, nullptr);
  blush->Object().Parent()->SetActive(true);
  LogCapture log;
  engine->RunFor(0.5);
  EXPECT_TRUE(log.Contains("makeover/Masks/BlushonMasks/5"));
  EXPECT_EQ(painter->rawImage.Get(), b.mask);
}

// ---- brushes -----------------------------------------------------------------------

class BrushTest : public ToolCatalogueTest {
 protected:
  struct Brush {
    Tool* tool;
    BrushTool* brush;
    SceneObject* tip;
    Graphic* own;
    Graphic* extra;  // picked image (Tool3, Tool7, Tool10) or the hidden image (Tool12)
  };
  // A 40 x 120 brush at (100, 100) with its tip 120 above its corner and the
  // mid line at x = 300.
  Brush MakeBrush(const std::string& kind) {
    SceneObject* mid = Place(nullptr, "Mid", {300, 0, 0, 0});
    Make make = kind == "Tool3"    ? Kind<Tool3>()
                : kind == "Tool7"  ? Kind<Tool7>()
                : kind == "Tool10" ? Kind<Tool10>()
                : kind == "Tool12" ? Kind<Tool12>()
                                   : Kind<Tool14>();
    Tool* t = AddTool(make, {100, 100, 40, 120}, false);
    SceneObject* tip = Place(&t->Object(), "Tip", {20, 120, 0, 0});
    SceneObject* extra = Place(&t->Object(), "Extra", {0, 0, 40, 120});
    Brush b{t, static_cast<BrushTool*>(t), tip, t->Object().GetComponent<Image>(), nullptr};
    b.brush->midPoint = mid;
    b.brush->BrushSize = 7;
    if (auto* t3 = dynamic_cast<Tool3*>(t)) {
      t3->point = tip;
      extra->SetActive(false);
      t3->pickedImage = extra->AddComponent<RawImage>();
      b.extra = t3->pickedImage.Get();
    } else if (auto* p = dynamic_cast<PickedBrushTool*>(t)) {
      p->Point = tip;
      extra->SetActive(false);
      p->image = extra->AddComponent<RawImage>();
      b.extra = p->image.Get();
    } else if (auto* t12 = dynamic_cast<Tool12*>(t)) {
      t12->Point = tip;
      t12->image = extra->AddComponent<Image>();
      b.extra = t12->image.Get();
    } else {
      static_cast<Tool14*>(t)->Point = tip;
    }
    return b;
  }
  static bool Shown(const Graphic* g) { return g->Enabled() && g->Object().ActiveInHierarchy(); }
};

TEST_F(BrushTest, FollowsTheFingerTiltsAndPaintsAtItsTip) {
  auto* painter = SceneObject::Create("Masking")->AddComponent<Masking>();
  struct Case {
    const char* kind;
    float right, other;
    bool tilts;
  } cases[] = {{"Tool3", -45, 0, true},
               {"Tool7", -60, 0, true},
               {"Tool10", -140, 0, true},
               {"Tool12", -50, 50, true},
               {"Tool14", 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Brush b = MakeBrush(c.kind);
    painter->brushSize = 24;
    b.tool->Object().Parent()->SetActive(true);
    EXPECT_EQ(painter->brushSize, 7);
    engine->RunFor(2);  // the hop is over
    const Vector3 home = b.tool->GetTransform().Position();
    std::vector<Vector2> reported, tips;
    Subscription sub = b.tool->onDrag.Subscribe([&](Tool* t) {
      reported.push_back(t->pointerEventData.position);
      tips.push_back(b.tip->GetTransform().Position().xy());
    });
    clicks = drags = 0;

    Down({120, 160});
    EXPECT_EQ(clicks, 1);
    // The finger right of the mid line, exactly on it, and left of it.
    const float fingers[] = {450, 300, 200};
    for (float x : fingers) {
      SCOPED_TRACE(x);
      size_t before = reported.size();
      Move({x, 400});
      ASSERT_EQ(reported.size(), before + 1);  // one report per step
      EXPECT_EQ(b.tool->GetTransform().Position(), Vector3(x, 400, 0));
      EXPECT_EQ(reported.back(), tips.back());  // the paint goes to the tip...
      EXPECT_GT(Vector2::Distance(reported.back(), {x, 400}), 100);  // ...not under the finger
      engine->RunFor(0.6);
      float want = !c.tilts ? 25 : x > 300 ? c.right : c.other;  // the lipstick keeps its lean
      EXPECT_NEAR(b.tool->GetTransform().Rotation(), want, 0.01);
    }
    Up({200, 400});
    EXPECT_EQ(b.tool->GetTransform().Position(), home);  // back where the drag began
    engine->RunFor(0.2);
    EXPECT_NEAR(b.tool->GetTransform().Rotation(), 0, 0.01);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherEvents, 0);
    SceneObject::Destroy(b.tool->Object().Parent());
    engine->Frame();
  }
}

TEST_F(BrushTest, PicturesWhileHeldAndAfterwards) {
  services::SessionManager::LinerSelectedBrush = 2;
  services::SessionManager::EyeLashSelectedBrush = 3;
  Art("EyeLiner/Brushes/Picked/2");
  Art("LashesMaskara/Brushes/Picked/3");
  struct Case {
    const char* kind;
    const char* picked;  // loaded at the finger down
    bool ownHeld, extraHeld;
    float leanHeld;
  } cases[] = {{"Tool3", nullptr, false, true, 0},
               {"Tool7", "makeover/EyeLiner/Brushes/Picked/2", false, true, 0},
               {"Tool10", "makeover/LashesMaskara/Brushes/Picked/3", false, true, 0},
               {"Tool12", nullptr, true, false, 45},
               {"Tool14", nullptr, true, false, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Brush b = MakeBrush(c.kind);
    b.tool->Object().Parent()->SetActive(true);
    engine->RunFor(2);
    const bool extraAtRest = b.extra && Shown(b.extra);
    for (bool drag : {false, true}) {
      SCOPED_TRACE(drag ? "dragged" : "tapped");
      Down({120, 160});
      engine->RunFor(0.3);
      EXPECT_EQ(Shown(b.own), c.ownHeld);
      if (b.extra) {
        EXPECT_EQ(Shown(b.extra), c.extraHeld);
      }
      if (!drag) {
        EXPECT_NEAR(b.tool->GetTransform().Rotation(), c.leanHeld, 0.01);
      }
      if (c.picked) {
        auto* picked = static_cast<RawImage*>(b.extra);
        ASSERT_TRUE(picked->texture);
        EXPECT_EQ(picked->texture->name, c.picked);
      }
      if (drag) Move({200, 400});
      Up({200, 400});
      engine->RunFor(0.2);
      EXPECT_TRUE(Shown(b.own));
      if (b.extra) {
        EXPECT_EQ(Shown(b.extra), extraAtRest);
      }
      EXPECT_NEAR(b.tool->GetTransform().Rotation(), 0, 0.01);
    }
    SceneObject::Destroy(b.tool->Object().Parent());
    engine->Frame();
  }
}

TEST_F(BrushTest, ActivationHopsUpAndBack) {
  Brush b = MakeBrush("Tool7");
  b.brush->hopHeight = 50;
  const float y0 = b.tool->GetTransform().Position().y;
  b.tool->Object().Parent()->SetActive(true);
  engine->RunFor(0.8);
  EXPECT_NEAR(b.tool->GetTransform().Position().y, y0 + 50, 1.5);
  engine->RunFor(0.8);
  EXPECT_NEAR(b.tool->GetTransform().Position().y, y0, 0.01);
  // Each time the group is shown again.
  b.tool->Object().Parent()->SetActive(false);
  engine->Frame();
  b.tool->Object().Parent()->SetActive(true);
  engine->RunFor(0.8);
  EXPECT_NEAR(b.tool->GetTransform().Position().y, y0 + 50, 1.5);
}

// Whatever a child does to a brush while it hops, it ends exactly where the
// scene put it: re-selected ten times in quick succession, tapped, dragged
// or hidden mid-hop. (The hop used to restart from wherever the brush was,
// and a tap killed it halfway, leaving brushes stranded above their place.)
TEST_F(BrushTest, EveryBrushEndsExactlyAtItsRest) {
  struct Step {
    const char* what;
    std::function<void(Brush&)> act;
  };
  const Step steps[] = {
      {"ten quick re-selections",
       [this](Brush& b) {
         for (int i = 0; i < 10; ++i) {
           b.tool->Object().Parent()->SetActive(false);
           b.tool->Object().Parent()->SetActive(true);
           engine->RunFor(0.05 + 0.02 * i);
         }
       }},
      {"a tap during the hop",
       [this](Brush&) {
         Down({120, 170});
         Up({120, 170});
       }},
      {"a drag during the hop",
       [this](Brush&) {
         Down({120, 170});
         for (float x = 140; x <= 400; x += 40) Move({x, 400});
         Up({400, 400});
       }},
      {"hidden mid-hop and shown again",
       [this](Brush& b) {
         b.tool->Object().Parent()->SetActive(false);
         engine->Frame();
         b.tool->Object().Parent()->SetActive(true);
       }},
  };
  for (const char* kind : {"Tool3", "Tool7", "Tool10", "Tool12", "Tool14"}) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(kind) + ", " + step.what);
      Brush b = MakeBrush(kind);
      b.brush->hopHeight = 50;
      const Vector2 rest = b.tool->GetTransform().AnchoredPosition();
      b.tool->Object().Parent()->SetActive(true);
      engine->RunFor(0.5);  // mid-hop
      step.act(b);
      engine->RunFor(2.0);
      EXPECT_EQ(b.tool->GetTransform().AnchoredPosition(), rest);
      EXPECT_EQ(Vector2(b.brush->RestPosition().xy()), rest);
      EXPECT_NEAR(b.tool->GetTransform().Rotation(), 0, 0.01);
      SceneObject::Destroy(b.tool->Object().Parent());
      engine->Frame();
    }
  }
}

// Lifting a brush used to stop every animation of the scene; now it stops
// the brush's own (its hop, which puts it back at rest) and nothing else.
TEST_F(BrushTest, LiftingABrushStopsOnlyItsOwnAnimations) {
  for (const char* kind : {"Tool3", "Tool7", "Tool10", "Tool12", "Tool14"}) {
    SCOPED_TRACE(kind);
    SceneObject* other = Place(nullptr, "Other", {0, 0, 10, 10});
    Tween slide = Tweens::Move(other->GetTransform(), {0, 500, 0}, 3.0f);

    Brush b = MakeBrush(kind);
    b.brush->hopHeight = 50;
    b.tool->Object().Parent()->SetActive(true);
    engine->RunFor(0.3);  // mid-hop
    Down({120, 170});
    Up({120, 170});
    engine->RunFor(0.3);
    EXPECT_TRUE(slide.IsActive());
    EXPECT_GT(other->GetTransform().Position().y, 0);
    EXPECT_NEAR(b.tool->GetTransform().Rotation(), 0, 0.01);
    slide.Kill();
    SceneObject::Destroy(other);
    SceneObject::Destroy(b.tool->Object().Parent());
    engine->Frame();
  }
}

}  // namespace
