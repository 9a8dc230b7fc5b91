// The impact kinds acting on a character rig and the painting engine: which
// layer each changes, what they leave in the session values, and that a
// missing resource changes nothing.
#include <functional>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "makeover/Character.h"
#include "makeover/GameManager.h"
#include "makeover/Impacts.h"
#include "makeover/Masking.h"
#include "makeover/Tools.h"

using namespace core;
using namespace makeover;
using catalogue::Solid;

namespace {

constexpr Color32 kOldColour{0, 0, 255, 255};
constexpr Color32 kPaint{255, 0, 0, 255};

std::string Session() {
  return std::to_string(services::SessionManager::Linercolor) + " " + services::SessionManager::LinerSelected + " " +
         std::to_string(services::SessionManager::LinerSelectedBrush) + " " + std::to_string(services::SessionManager::EyeLashcolor) +
         " " + services::SessionManager::EyeLashSelected + " " + std::to_string(services::SessionManager::EyeLashSelectedBrush);
}

std::string NameOf(const std::shared_ptr<Sprite>& s) { return s ? s->name : "(none)"; }
std::string NameOf(const std::shared_ptr<Texture2D>& t) { return t ? t->name : "(none)"; }

class ImpactCatalogueTest : public catalogue::Scene {
 protected:
  void SetUp() override {
    catalogue::Scene::SetUp();
    SceneObject* rig = Place(nullptr, "Character", {0, 0, 8, 8});
    c = rig->AddComponent<Character>();
    auto image = [&](const char* name) { return Place(rig, name, {0, 0, 8, 8})->AddComponent<Image>(); };
    auto raw = [&](const char* name) { return Place(rig, name, {0, 0, 8, 8})->AddComponent<RawImage>(); };
    c->CharacterEyes = image("Eyes");
    c->CharacterEyesTato = image("Tattoo");
    c->CharacterEarings = image("Earrings");
    c->CharacterGliter = image("Glitter");
    c->CharacterGliter->Object().SetActive(false);
    c->CharacterLiploze = image("Gloss");
    c->CharacterEyeShadesBG = raw("ShadowColour");
    c->CharacterEyeShadesMask = raw("ShadowMask");
    c->CharacterEyeLinerBG = raw("LinerColour");
    c->CharacterEyeLinerMask = raw("LinerMask");
    c->CharacterEyeLashesBG = raw("LashColour");
    c->CharacterEyeLashesMask = raw("LashMask");
    c->CharacterLipstickBG = raw("LipColour");
    c->CharacterLipstickMask = raw("LipMask");
    c->CharacterBlushonBG = raw("BlushColour");
    c->CharacterBlushonMask = raw("BlushMask");
    c->EyeShaedsparticlesLeft = Place(rig, "Left", {0, 0, 1, 1}, false)->AddComponent<ParticleEffect>();
    c->EyeShaedsparticlesRight = Place(rig, "Right", {0, 0, 1, 1}, false)->AddComponent<ParticleEffect>();
    elsewhereColour = raw("ElsewhereColour");
    elsewhereMask = raw("ElsewhereMask");
    painter = SceneObject::Create("Masking")->AddComponent<Masking>();
    painter->paintColor = kPaint;
    painter->brushSize = 1;
    engine->Frame();  // the character starts (and finds no art of its own)
  }
  // A family's layers: the old colour under a clear mask with one painted
  // pixel at (2, 2). Then the engine moves on to a pair of layers of no
  // family, painted the same way, as after a quick tab switch: an impact
  // must find its own layers itself.
  void PaintOn(RawImage* colour, RawImage* mask) {
    for (auto [c, m] : {std::pair{colour, mask}, std::pair{elsewhereColour, elsewhereMask}}) {
      c->texture = Solid(8, 8, kOldColour);
      painter->brushSize = 1;  // brushes set their own size when they wake
      painter->SetMasking(c, m, nullptr, Solid(8, 8, {0, 0, 0, 0}));
      PointerEventData e;
      e.position = {2, 2};
      painter->OnDrag(e);
      ASSERT_EQ(painter->Tex()->GetPixel32(2, 2), kPaint);
    }
  }
  // The layers of no family are as PaintOn left them.
  void ExpectElsewhereUntouched() {
    ASSERT_TRUE(elsewhereMask->texture);
    EXPECT_EQ(elsewhereMask->texture->GetPixel32(2, 2), kPaint);
    EXPECT_EQ(elsewhereMask->texture->GetPixel32(5, 5), Color32{});
    EXPECT_EQ(elsewhereMask->texture->GetPixel32(6, 5), Color32{});
  }
  static Color32 MaskAt(RawImage* mask, int x, int y) {
    return mask->texture ? mask->texture->GetPixel32(x, y) : Color32{1, 2, 3, 4};
  }

 public:  // the case tables build through these
  template <class T>
  T* Add(const std::string& prefix, int index) {
    T* i = SceneObject::Create("Impact")->AddComponent<T>();
    i->ImageLoaction = prefix;
    i->spriteIndex = index;
    return i;
  }
  // A brush whose picture a colour impact changes.
  template <class T>
  T* AddBrush() {
    SceneObject* o = Place(nullptr, "Brush", {400, 400, 10, 10});
    o->AddComponent<Image>();
    return o->AddComponent<T>();
  }

  Character* c = nullptr;
  Masking* painter = nullptr;
  RawImage* elsewhereColour = nullptr;
  RawImage* elsewhereMask = nullptr;
};

TEST_F(ImpactCatalogueTest, PictureImpactsSwapTheirLayerAndAMissingPictureKeepsIt) {
  struct Case {
    const char* kind;
    std::function<Impact*(ImpactCatalogueTest&)> make;
    Ref<Image> Character::*layer;
  } cases[] = {
      {"Impact1", [](ImpactCatalogueTest& t) { return t.Add<Impact1>("Eyes/", 2); }, &Character::CharacterEyes},
      {"Impact16", [](ImpactCatalogueTest& t) { return t.Add<Impact16>("Earings/", 2); },
       &Character::CharacterEarings},
      {"Impact17", [](ImpactCatalogueTest& t) { return t.Add<Impact17>("Tattoos/", 2); },
       &Character::CharacterEyesTato},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    Impact* impact = k.make(*this);
    Art(impact->ImageLoaction + "2");
    EXPECT_TRUE(impact->IsInBoundingBoundry({-5000, 7, 0}));
    impact->ApplyImpact(nullptr);
    Image* layer = (c->*k.layer).Get();
    EXPECT_EQ(NameOf(layer->sprite), "makeover/" + impact->ImageLoaction + "2");

    impact->spriteIndex = 9;
    LogCapture log;
    impact->ApplyImpact(nullptr);
    EXPECT_TRUE(log.Contains("makeover/" + impact->ImageLoaction + "9"));
    EXPECT_EQ(NameOf(layer->sprite), "makeover/" + impact->ImageLoaction + "2");
  }
}

TEST_F(ImpactCatalogueTest, EffectImpactsToggleTheirLayer) {
  auto* glitter = Add<Impact4>("", 0);
  auto* gloss = Add<Impact15>("", 0);
  SceneObject& glitterLayer = c->CharacterGliter->Object();
  SceneObject& glossLayer = c->CharacterLiploze->Object();
  glitter->ApplyImpact(nullptr);
  EXPECT_TRUE(glitterLayer.ActiveSelf());
  EXPECT_EQ(c->EyeShaedsparticlesLeft->PlayCount(), 1);
  glitter->ApplyImpact(nullptr);
  EXPECT_FALSE(glitterLayer.ActiveSelf());  // back as it was, no sparkles on the way off
  EXPECT_EQ(c->EyeShaedsparticlesLeft->PlayCount(), 1);
  EXPECT_EQ(c->EyeShaedsparticlesRight->PlayCount(), 1);
  gloss->ApplyImpact(nullptr);
  EXPECT_FALSE(glossLayer.ActiveSelf());
  gloss->ApplyImpact(nullptr);
  EXPECT_TRUE(glossLayer.ActiveSelf());
}

TEST_F(ImpactCatalogueTest, ColourImpactsMergeThenSwapTheColourLayer) {
  struct Case {
    const char* kind;
    int index;
    // Builds the impact; returns the art it needs (colour first) for an index.
    std::function<Impact*(ImpactCatalogueTest&)> make;
    std::function<std::vector<std::string>(int)> art;
    Ref<RawImage> Character::*colour;
    Ref<RawImage> Character::*mask;
    const char* session;  // after, or null when unchanged
  } cases[] = {
      {"Impact2", 3, [](ImpactCatalogueTest& t) { return t.Add<Impact2>("EyeShadow/", 3); },
       [](int i) { return std::vector<std::string>{"EyeShadow/" + std::to_string(i)}; },
       &Character::CharacterEyeShadesBG, &Character::CharacterEyeShadesMask, nullptr},
      {"Impact11", 1, [](ImpactCatalogueTest& t) { return t.Add<Impact11>("Blush/", 1); },
       [](int i) { return std::vector<std::string>{"Blush/" + std::to_string(i)}; },
       &Character::CharacterBlushonBG, &Character::CharacterBlushonMask, nullptr},
      {"Impact13", 2,
       [](ImpactCatalogueTest& t) {
         auto* i = t.Add<Impact13>("Lipstick/", 2);
         i->tool14 = t.AddBrush<Tool14>();
         return i;
       },
       [](int i) {
         return std::vector<std::string>{"Lipstick/" + std::to_string(i), "Lipstick/Brushes/" + std::to_string(i)};
       },
       &Character::CharacterLipstickBG, &Character::CharacterLipstickMask, nullptr},
      {"Impact6", 3,
       [](ImpactCatalogueTest& t) {
         auto* i = t.Add<Impact6>("", 3);
         i->Mytool = t.AddBrush<Tool7>();
         return i;
       },
       [](int i) {
         return std::vector<std::string>{"EyeLiner/0/" + std::to_string(i), "EyeLiner/Brushes/" + std::to_string(i)};
       },
       &Character::CharacterEyeLinerBG, &Character::CharacterEyeLinerMask,
       "3 EyeLiner/0/ 3 2 LashesMaskara/0/ 0"},
      {"Impact9", 1,
       [](ImpactCatalogueTest& t) {
         auto* i = t.Add<Impact9>("", 1);
         i->Mytool = t.AddBrush<Tool10>();
         return i;
       },
       [](int i) {
         return std::vector<std::string>{"LashesMaskara/0/" + std::to_string(i),
                                         "LashesMaskara/Brushes/" + std::to_string(i)};
       },
       &Character::CharacterEyeLashesBG, &Character::CharacterEyeLashesMask,
       "2 EyeLiner/0/ 0 1 LashesMaskara/0/ 1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    services::SessionManager::Reset();
    Impact* impact = k.make(*this);
    RawImage* colour = (c->*k.colour).Get();
    std::vector<std::string> art = k.art(k.index);
    for (const std::string& name : art) Art(name, 8, 8);
    // Missing art (all of it, or only a brush picture): nothing at all changes.
    for (size_t written = 0; written < art.size(); ++written) {
      SCOPED_TRACE("missing " + art[written]);
      PaintOn(colour, (c->*k.mask).Get());
      auto oldColour = colour->texture;
      std::vector<std::string> partial = k.art(7);
      for (size_t i = 0; i < written; ++i) Art(partial[i], 8, 8);
      const std::string before = Session();
      impact->spriteIndex = 7;
      LogCapture log;
      impact->ApplyImpact(nullptr);
      EXPECT_TRUE(log.Contains("makeover/" + partial[written]));
      EXPECT_EQ(colour->texture, oldColour);
      EXPECT_EQ(MaskAt((c->*k.mask).Get(), 5, 5), Color32{});  // not merged
      EXPECT_EQ(Session(), before);
      ExpectElsewhereUntouched();
    }
    impact->spriteIndex = k.index;

    RawImage* mask = (c->*k.mask).Get();
    PaintOn(colour, mask);
    impact->ApplyImpact(nullptr);
    // The old colour went into the family's own mask under the stroke, then
    // its colour layer changed; the engine now points there.
    EXPECT_EQ(painter->rawImage.Get(), mask);
    EXPECT_EQ(MaskAt(mask, 2, 2), kPaint);
    EXPECT_EQ(MaskAt(mask, 5, 5), kOldColour);
    EXPECT_EQ(NameOf(colour->texture), "makeover/" + art[0]);
    ExpectElsewhereUntouched();
    if (art.size() > 1) {
      Image* brush = nullptr;
      if (auto* i6 = dynamic_cast<Impact6*>(impact)) brush = i6->Mytool->Object().GetComponent<Image>();
      if (auto* i9 = dynamic_cast<Impact9*>(impact)) brush = i9->Mytool->Object().GetComponent<Image>();
      if (auto* i13 = dynamic_cast<Impact13*>(impact)) brush = i13->tool14->Object().GetComponent<Image>();
      ASSERT_TRUE(brush);
      EXPECT_EQ(NameOf(brush->sprite), "makeover/" + art[1]);
    }
    EXPECT_EQ(Session(), k.session ? k.session : "2 EyeLiner/0/ 0 2 LashesMaskara/0/ 0");
  }
}

TEST_F(ImpactCatalogueTest, StyleRestartsTheMaskInTheChosenColourAndLaterColoursUseIt) {
  struct Case {
    const char* kind;
    std::function<Impact*(ImpactCatalogueTest&, const std::string&)> style;
    std::function<Impact*(ImpactCatalogueTest&, int)> colour;
    int* chosenColour;
    std::string* chosenStyle;
    Ref<RawImage> Character::*colourLayer;
    Ref<RawImage> Character::*maskLayer;
    const char* prefix;
  } cases[] = {
      {"Impact5", [](ImpactCatalogueTest& t, const std::string& p) { return t.Add<Impact5>(p, 0); },
       [](ImpactCatalogueTest& t, int i) {
         auto* c = t.Add<Impact6>("", i);
         c->Mytool = t.AddBrush<Tool7>();
         return c;
       },
       &services::SessionManager::Linercolor, &services::SessionManager::LinerSelected, &Character::CharacterEyeLinerBG,
       &Character::CharacterEyeLinerMask, "EyeLiner/"},
      {"Impact8", [](ImpactCatalogueTest& t, const std::string& p) { return t.Add<Impact8>(p, 0); },
       [](ImpactCatalogueTest& t, int i) {
         auto* c = t.Add<Impact9>("", i);
         c->Mytool = t.AddBrush<Tool10>();
         return c;
       },
       &services::SessionManager::EyeLashcolor, &services::SessionManager::EyeLashSelected, &Character::CharacterEyeLashesBG,
       &Character::CharacterEyeLashesMask, "LashesMaskara/"},
  };
  const Color32 styleMask{0, 0, 0, 90};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    services::SessionManager::Reset();
    const std::string p = std::string(k.prefix) + "1/", missing = std::string(k.prefix) + "4/";
    RawImage* colourLayer = (c->*k.colourLayer).Get();
    RawImage* maskLayer = (c->*k.maskLayer).Get();
    Art(p + "3", 8, 8, styleMask);
    Art(p + "2", 8, 8);
    Art(std::string(k.prefix) + "Brushes/2");

    // The colour is chosen first (3), then the style.
    *k.chosenColour = 3;
    PaintOn(colourLayer, maskLayer);
    Impact* style = k.style(*this, missing);
    {
      LogCapture log;
      style->ApplyImpact(nullptr);
      EXPECT_TRUE(log.Contains("makeover/" + missing + "3"));
    }
    EXPECT_EQ(MaskAt(maskLayer, 2, 2), kPaint);  // strokes kept: nothing changed
    EXPECT_NE(*k.chosenStyle, missing);

    style->ImageLoaction = p;
    style->ApplyImpact(nullptr);
    EXPECT_EQ(*k.chosenStyle, p);
    EXPECT_EQ(NameOf(colourLayer->texture), "makeover/" + p + "3");
    ASSERT_TRUE(painter->MaskTexture);
    EXPECT_EQ(painter->MaskTexture->name, "makeover/" + p + "3");
    EXPECT_EQ(painter->rawImage.Get(), maskLayer);
    EXPECT_EQ(maskLayer->texture, painter->Tex());
    EXPECT_EQ(painter->Tex()->GetPixel32(2, 2), styleMask);  // the family's strokes are gone
    ExpectElsewhereUntouched();  // and only the family's

    // A later colour of the family is looked up in the chosen style.
    Impact* colour = k.colour(*this, 2);
    painter->SetMasking(colourLayer, maskLayer, nullptr, Solid(8, 8, {0, 0, 0, 0}));
    colour->ApplyImpact(nullptr);
    EXPECT_EQ(NameOf(colourLayer->texture), "makeover/" + p + "2");
    EXPECT_EQ(*k.chosenColour, 2);
  }
}

// Each painting kind paints on its own family's mask, wherever the engine
// pointed before (the eyeliner brush used 0.15 s after a tab switch drew into
// the lips); a family never set up starts from the picture its mask shows,
// and a scene can give a kind other layers (the cleaning tools' mess).
TEST_F(ImpactCatalogueTest, PaintingImpactsPaintOnTheirOwnMaskWhereTheToolPoints) {
  struct Case {
    std::function<Impact*(ImpactCatalogueTest&)> make;
    Ref<RawImage> Character::*mask;
  } cases[] = {
      {[](ImpactCatalogueTest& t) { return t.Add<Impact3>("", 0); }, &Character::CharacterEyeShadesMask},
      {[](ImpactCatalogueTest& t) { return t.Add<Impact7>("", 0); }, &Character::CharacterEyeLinerMask},
      {[](ImpactCatalogueTest& t) { return t.Add<Impact10>("", 0); }, &Character::CharacterEyeLashesMask},
      {[](ImpactCatalogueTest& t) { return t.Add<Impact12>("", 0); }, &Character::CharacterBlushonMask},
      {[](ImpactCatalogueTest& t) { return t.Add<Impact14>("", 0); }, &Character::CharacterLipstickMask},
  };
  Tool14* brush = AddBrush<Tool14>();
  brush->pointerEventData.position = {6, 5};
  for (const Case& k : cases) {
    Impact* impact = k.make(*this);
    SCOPED_TRACE(std::string(impact->TypeName()));
    RawImage* mask = (c->*k.mask).Get();
    auto cover = Solid(8, 8, {0, 0, 0, 0});
    mask->texture = cover;  // what the scene shows before any set-up
    PaintOn(elsewhereColour, elsewhereMask);
    EXPECT_TRUE(impact->IsInBoundingBoundry({9999, -3, 0}));
    impact->ApplyImpact(brush);
    impact->ApplyImpact(nullptr);  // no tool: nothing
    EXPECT_EQ(painter->rawImage.Get(), mask);
    EXPECT_NE(mask->texture, cover) << "painted into the scene's own picture";
    EXPECT_EQ(MaskAt(mask, 6, 5), kPaint);
    EXPECT_EQ(MaskAt(mask, 2, 2), Color32{});
    EXPECT_EQ(cover->GetPixel32(6, 5), Color32{});
    ExpectElsewhereUntouched();

    // Layers named by the scene win over the family's.
    auto* paint = static_cast<PaintImpact*>(impact);
    paint->bgImage = elsewhereColour;
    paint->maskImage = elsewhereMask;
    impact->ApplyImpact(brush);
    EXPECT_EQ(MaskAt(elsewhereMask, 6, 5), kPaint);
    EXPECT_EQ(MaskAt(mask, 6, 5), kPaint);
  }
  // A family without its mask layer paints nothing anywhere.
  c->CharacterLipstickMask.Reset();
  PaintOn(elsewhereColour, elsewhereMask);
  LogCapture log;
  Add<Impact14>("", 0)->ApplyImpact(brush);
  ExpectElsewhereUntouched();
  EXPECT_TRUE(log.Contains("no mask layer"));
}

// Gem swatches through the controller: every tap places one more gem with
// the swatch's picture, each in a place of its own (they used to land on
// top of each other, so a second tap looked like nothing happened); a
// missing picture places none.
TEST_F(ImpactCatalogueTest, EachTapOnAGemSwatchPlacesOneMoreGemInSight) {
  WriteAsset("makeover/TestGem.json", R"({"root": {"name": "Gem", "components": [{"GemScript": {}}],
      "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [500, 600], "sizeDelta": [96, 96]},
      "children": [{"name": "Picture", "components": [{"Image": {}}]}]}})");
  Art("Gems/1");
  SceneObject* swatchObject = Place(nullptr, "Swatch", {300, 300, 100, 100});
  swatchObject->AddComponent<Image>();
  auto* swatch = swatchObject->AddComponent<Tool18>();
  swatch->ID = "Gem";
  auto* impact = Add<Impact18>("Gems/", 1);
  impact->ID = "Gem";
  auto* gm = SceneObject::Create("GameManager")->AddComponent<GameManager>();
  gm->tools.emplace_back(swatch);
  gm->impacts.emplace_back(impact);
  gm->GemsParent = Place(nullptr, "Gems", {0, 0, 1000, 1000});
  SceneObject* hidden = Templates::Instantiate("makeover/TestGem", gm->GemsParent.Get());
  ASSERT_TRUE(hidden);
  hidden->SetActive(false);
  gm->GemTemplate = hidden;
  gm->gemOffsets = {{0, 0}, {-120, 0}, {120, 0}};
  engine->Frame();

  auto at = [](SceneObject* g) { return g->GetTransform().AnchoredPosition(); };
  for (int n = 1; n <= 3; ++n) {
    Down({350, 350});
    Up({350, 350});
    ASSERT_EQ(gm->gems.size(), static_cast<size_t>(n));
    EXPECT_TRUE(gm->gems.back()->ActiveInHierarchy());
  }
  EXPECT_EQ(at(gm->gems[0].Get()), Vector2(500, 600));
  EXPECT_EQ(at(gm->gems[1].Get()), Vector2(380, 600));
  EXPECT_EQ(at(gm->gems[2].Get()), Vector2(620, 600));
  EXPECT_FALSE(hidden->ActiveSelf());
  Image* picture = gm->gems.back()->GetComponentInChildren<Image>(true);
  ASSERT_TRUE(picture);
  EXPECT_EQ(NameOf(picture->sprite), "makeover/Gems/1");

  // The first gem dragged away: its place is free for the next one; with
  // every place taken they go round again.
  gm->gems[0]->GetTransform().SetAnchoredPosition({100, 100});
  Down({350, 350});
  Up({350, 350});
  EXPECT_EQ(at(gm->gems[3].Get()), Vector2(500, 600));
  Down({350, 350});
  Up({350, 350});
  EXPECT_EQ(at(gm->gems[4].Get()), Vector2(380, 600));

  impact->spriteIndex = 5;
  LogCapture log;
  Down({350, 350});
  Up({350, 350});
  EXPECT_EQ(gm->gems.size(), 5u);
  EXPECT_TRUE(log.Contains("makeover/Gems/5"));
}

}  // namespace
