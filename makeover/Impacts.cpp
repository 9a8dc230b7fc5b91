/*
 * Carries out what each impact does to the character when a tool is applied. The kinds share one
 * pattern: load the art, find the character, engine and tools they need, and give up before
 * changing anything if one is missing. Then the old state goes into undo steps, the layers change,
 * and the controller records the steps. Painting goes through the Masking engine, which is pointed
 * at the kind's own layers first. The eyeliner and lash kinds also share state through
 * SessionManager: a colour impact reads the chosen style and stores the colour, a style impact
 * does the reverse.
 */
#include "makeover/Impacts.h"

#include <string>

#include "core/data/Registry.h"
#include "core/util/Log.h"
#include "makeover/Art.h"
#include "makeover/Character.h"
#include "makeover/CleaningTask.h"
#include "makeover/GameManager.h"
#include "makeover/Masking.h"
#include "makeover/UndoSteps.h"
#include "services/SessionManager.h"

namespace makeover {

void Impact1::Describe(core::TypeBuilder<Impact1>& t) { DescribeImpact(t); }
void Impact2::Describe(core::TypeBuilder<Impact2>& t) { DescribeImpact(t); }
// Registers the shared impact fields plus the two optional scene layers. T has to derive from
// PaintImpact, since the fields are given as members of that class.
template <class T>
static void DescribePaint(core::TypeBuilder<T>& t) {
  DescribeImpact(t);
  t.Field("bgImage", &PaintImpact::bgImage);
  t.Field("maskImage", &PaintImpact::maskImage);
}
void Impact3::Describe(core::TypeBuilder<Impact3>& t) { DescribePaint(t); }
void Impact4::Describe(core::TypeBuilder<Impact4>& t) { DescribeImpact(t); }
void Impact5::Describe(core::TypeBuilder<Impact5>& t) { DescribeImpact(t); }
void Impact6::Describe(core::TypeBuilder<Impact6>& t) {
  DescribeImpact(t);
  // The scene has to set this reference: without it ApplyImpact stops before the merge and changes
  // nothing.
  t.Field("Mytool", &Impact6::Mytool);
}
void Impact7::Describe(core::TypeBuilder<Impact7>& t) { DescribePaint(t); }
void Impact8::Describe(core::TypeBuilder<Impact8>& t) { DescribeImpact(t); }
void Impact9::Describe(core::TypeBuilder<Impact9>& t) {
  DescribeImpact(t);
  t.Field("Mytool", &Impact9::Mytool);
}
void Impact10::Describe(core::TypeBuilder<Impact10>& t) { DescribePaint(t); }
void Impact11::Describe(core::TypeBuilder<Impact11>& t) { DescribeImpact(t); }
void Impact12::Describe(core::TypeBuilder<Impact12>& t) { DescribePaint(t); }
void Impact13::Describe(core::TypeBuilder<Impact13>& t) {
  DescribeImpact(t);
  t.Field("tool14", &Impact13::tool14);
}
void Impact14::Describe(core::TypeBuilder<Impact14>& t) { DescribePaint(t); }
void Impact15::Describe(core::TypeBuilder<Impact15>& t) { DescribeImpact(t); }
void Impact16::Describe(core::TypeBuilder<Impact16>& t) { DescribeImpact(t); }
void Impact17::Describe(core::TypeBuilder<Impact17>& t) { DescribeImpact(t); }
void Impact18::Describe(core::TypeBuilder<Impact18>& t) { DescribeImpact(t); }

namespace {

// Every lookup below logs its own miss; the resource loader logs a missing
// picture itself.
Character* Dressed(const Impact& who) {
  // Callers only test the result for null and return, as the warning is written here with the kind
  // and ID of the impact.
  Character* c = Character::instance.Get();
  if (!c) core::Log::Warning(std::string(who.TypeName()) + " " + who.ID + ": no character in the scene");
  return c;
}

Masking* Painter(const Impact& who) {
  Masking* m = Masking::instance.Get();
  if (!m) core::Log::Warning(std::string(who.TypeName()) + " " + who.ID + ": no painting engine in the scene");
  return m;
}

// `field` is the name the scene knows the reference by, so that the warning tells which one to
// set.
template <class T>
T* Needed(const core::Ref<T>& ref, const Impact& who, const char* field) {
  T* t = ref.Get();
  if (!t) core::Log::Warning(std::string(who.TypeName()) + " " + who.ID + ": " + field + " is not set");
  return t;
}

// The number is plain decimal without padding: prefix "EyeLiner/0/" and index 3 give
// "EyeLiner/0/3".
std::string Name(const std::string& prefix, int index) { return prefix + std::to_string(index); }

// Hands a finished action to the controller's undo (none without one).
void ForUndo(std::unique_ptr<UndoStep> step) {
  if (GameManager* gm = GameManager::instance.Get()) gm->Record(std::move(step));
}

// The family's mask layer on the character, or null (logged).
core::RawImage* MaskOf(const Impact& who, Character& c, const Family& f) {
  // The family holds member pointers, so `c.*f.mask` picks this kind's layer on whichever
  // character is passed in.
  core::RawImage* mask = (c.*f.mask).Get();
  if (!mask) core::Log::Warning(std::string(who.TypeName()) + " " + who.ID + ": the character has no mask layer for it");
  return mask;
}

}  // namespace

// ---- painting ------------------------------------------------------------------

bool PaintImpact::IsInBoundingBoundry(core::Vector3) { return true; }

// Layers set by the scene win as a pair; the family's pair on the character replaces both only
// when `maskImage` is empty. A `bgImage` set without a mask is therefore not used.
void PaintImpact::ApplyImpact(Tool* tool) {
  if (!tool) return;
  Masking* m = Painter(*this);
  if (!m) return;
  core::RawImage* bg = bgImage.Get();
  core::RawImage* mask = maskImage.Get();
  if (!mask) {
    Character* c = Dressed(*this);
    if (!c || !(mask = MaskOf(*this, *c, family_))) return;
    bg = (c->*family_.colour).Get();
  }
  // A mess layer that is already cleaned away takes no more strokes.
  if (CleaningTask::MessGone(*mask)) return;
  // The drag is passed on only after the engine has accepted these layers; otherwise the stroke
  // could land in the mask it pointed at before.
  if (m->UseLayers(bg, mask)) m->OnDrag(tool->pointerEventData);
}

// ---- colours -------------------------------------------------------------------
// Everything a colour change needs is found first; only then the strokes are
// merged into the family's own mask (a failed merge stops it too) and the
// layers change.

bool ColourImpact::IsInBoundingBoundry(core::Vector3) { return true; }

// On success the caller may change the choices and the colour layer, because the steps holding
// their old state are already in `undo`. On false nothing was added, and the caller drops its
// empty `undo` unrecorded.
bool ColourImpact::MergeOwn(Masking& m, Character& c, UndoSteps& undo) {
  core::RawImage* mask = MaskOf(*this, c, family_);
  core::RawImage* colour = (c.*family_.colour).Get();
  Masking::MaskChange merged;
  // The order of the tests matters: Merge works on the layers that UseLayers has just selected,
  // and it fills `merged` with what the mask step needs.
  if (!mask || !m.UseLayers(colour, mask) || !m.Merge(&merged)) return false;
  undo.Add(std::make_unique<ChoicesStep>());
  undo.Add(std::make_unique<MaskStep>(std::move(merged)));
  undo.Add(std::make_unique<TextureStep>(colour));
  return true;
}

// The colour picture comes from the impact's own prefix and index. No session choice is written,
// unlike in the eyeliner and lash colours.
void Impact2::ApplyImpact(Tool*) {
  auto colour = LoadArtTexture(Name(ImageLoaction, spriteIndex));
  Character* c = Dressed(*this);
  Masking* m = Painter(*this);
  auto undo = std::make_unique<UndoSteps>();
  // MergeOwn comes last because it is the only test here that changes the picture. If the texture,
  // character or engine is missing, the strokes stay unmerged.
  if (!colour || !c || !m || !MergeOwn(*m, *c, *undo)) return;
  c->SetEyeShadesBG(std::move(colour));
  ForUndo(std::move(undo));
}

void Impact6::ApplyImpact(Tool*) {
  // The prefix is the style Impact5 stored, not this impact's ImageLoaction. With LinerSelected
  // "EyeLiner/0/" and spriteIndex 3, this loads "EyeLiner/0/3" and the brush "EyeLiner/Brushes/3".
  auto colour = LoadArtTexture(Name(services::SessionManager::LinerSelected, spriteIndex));
  auto brush = LoadArtTexture(Name("EyeLiner/Brushes/", spriteIndex));
  Character* c = Dressed(*this);
  Masking* m = Painter(*this);
  Tool7* liner = Needed(Mytool, *this, "Mytool");
  auto undo = std::make_unique<UndoSteps>();
  if (!colour || !brush || !c || !m || !liner || !MergeOwn(*m, *c, *undo)) return;
  // The brush picture is extra to what MergeOwn keeps, so it gets its own step, made before
  // ChangeImage replaces it.
  undo->Add(std::make_unique<SpriteStep>(liner->ToolImage.Get()));
  // Impact5 reads this number when a style is chosen later, so the new style appears in the colour
  // picked here.
  services::SessionManager::Linercolor = spriteIndex;
  c->SetEyeLinerBG(std::move(colour));
  services::SessionManager::LinerSelectedBrush = spriteIndex;
  liner->ChangeImage(std::move(brush));
  ForUndo(std::move(undo));
}

void Impact9::ApplyImpact(Tool*) {
  // Works as Impact6 does, with the style prefix stored by Impact8 and the mascara in place of the
  // eyeliner.
  auto colour = LoadArtTexture(Name(services::SessionManager::EyeLashSelected, spriteIndex));
  auto brush = LoadArtTexture(Name("LashesMaskara/Brushes/", spriteIndex));
  Character* c = Dressed(*this);
  Masking* m = Painter(*this);
  Tool10* mascara = Needed(Mytool, *this, "Mytool");
  auto undo = std::make_unique<UndoSteps>();
  if (!colour || !brush || !c || !m || !mascara || !MergeOwn(*m, *c, *undo)) return;
  undo->Add(std::make_unique<SpriteStep>(mascara->ToolImage.Get()));
  // Read back by Impact8, which loads its style in this colour.
  services::SessionManager::EyeLashcolor = spriteIndex;
  c->SetEyeLashesBG(std::move(colour));
  services::SessionManager::EyeLashSelectedBrush = spriteIndex;
  mascara->ChangeImage(std::move(brush));
  ForUndo(std::move(undo));
}

// Same steps as Impact2, on the blush layers that the constructor chose.
void Impact11::ApplyImpact(Tool*) {
  auto colour = LoadArtTexture(Name(ImageLoaction, spriteIndex));
  Character* c = Dressed(*this);
  Masking* m = Painter(*this);
  auto undo = std::make_unique<UndoSteps>();
  if (!colour || !c || !m || !MergeOwn(*m, *c, *undo)) return;
  c->SetBlushonBG(std::move(colour));
  ForUndo(std::move(undo));
}

void Impact13::ApplyImpact(Tool*) {
  // Both pictures share the impact's own prefix: index 2 loads the prefix plus "Brushes/2" for the
  // tool and the prefix plus "2" for the lips.
  auto brush = LoadArtTexture(Name(ImageLoaction + "Brushes/", spriteIndex));
  auto colour = LoadArtTexture(Name(ImageLoaction, spriteIndex));
  Character* c = Dressed(*this);
  Masking* m = Painter(*this);
  Tool14* lipstick = Needed(tool14, *this, "tool14");
  auto undo = std::make_unique<UndoSteps>();
  if (!brush || !colour || !c || !m || !lipstick || !MergeOwn(*m, *c, *undo)) return;
  // Has to be made before ChangeImage, or undo would keep the new lipstick picture instead of the
  // old one.
  undo->Add(std::make_unique<SpriteStep>(lipstick->ToolImage.Get()));
  lipstick->ChangeImage(std::move(brush));
  c->SetLipstickBG(std::move(colour));
  ForUndo(std::move(undo));
}

// ---- styles --------------------------------------------------------------------
// The style's texture in the chosen colour becomes the mask layer, the colour
// layer and the painting mask of the family; the strokes start over there,
// and only there.

namespace {
// What setting the engine's MaskTexture and InitializeEverything do, on the
// family's own pair whichever the engine pointed at before.
// Everything a style change overwrites, for undo: the choices, what the
// engine remembered of the mask and both layers' pictures.
std::unique_ptr<UndoStep> BeforeStyle(Character& c, Masking& m, const Family& f) {
  // Call it after the running stroke has ended and before the choices or layers change, since the
  // steps are meant to hold the state from before the style. The whole group is recorded as one
  // action, so a single undo takes back the style and its choice together.
  auto undo = std::make_unique<UndoSteps>();
  undo->Add(std::make_unique<ChoicesStep>());
  undo->Add(std::make_unique<LayerMemoryStep>(m, (c.*f.mask).Get()));
  undo->Add(std::make_unique<TextureStep>((c.*f.mask).Get()));
  undo->Add(std::make_unique<TextureStep>((c.*f.colour).Get()));
  return undo;
}

void RestartMask(Character& c, Masking& m, const Family& f, std::shared_ptr<core::Texture2D> style) {
  // `style` is moved into the engine here, so callers make this the last use of their texture.
  m.SetMasking((c.*f.colour).Get(), (c.*f.mask).Get(), nullptr, std::move(style));
}
}  // namespace

bool Impact5::IsInBoundingBoundry(core::Vector3) { return true; }

void Impact5::ApplyImpact(Tool*) {
  // The style appears in the colour last stored by Impact6: with Linercolor 3 and prefix
  // "EyeLiner/0/" the texture is "EyeLiner/0/3".
  auto style = LoadArtTexture(Name(ImageLoaction, services::SessionManager::Linercolor));
  Character* c = Dressed(*this);
  Masking* m = Painter(*this);
  // The mask layer is only checked for here, with its result unused, so that a character without
  // one stops the change before the stroke ends or a choice is stored.
  if (!style || !c || !m || !MaskOf(*this, *c, kEyeLiner)) return;
  m->EndStroke();  // a stroke still drawn there is kept as it was
  auto undo = BeforeStyle(*c, *m, kEyeLiner);
  services::SessionManager::LinerSelected = ImageLoaction;
  // Both setters get a copy of the shared pointer, so mask layer, colour layer and engine all
  // start from the same texture.
  c->SetEyeLinerMask(style);
  c->SetEyeLinerBG(style);
  RestartMask(*c, *m, kEyeLiner, std::move(style));
  ForUndo(std::move(undo));
}

bool Impact8::IsInBoundingBoundry(core::Vector3) { return true; }

// Follows Impact5 step by step with the lash layers and choices; keep the two in the same order
// when changing either.
void Impact8::ApplyImpact(Tool*) {
  auto style = LoadArtTexture(Name(ImageLoaction, services::SessionManager::EyeLashcolor));
  Character* c = Dressed(*this);
  Masking* m = Painter(*this);
  if (!style || !c || !m || !MaskOf(*this, *c, kLashes)) return;
  // Ended before BeforeStyle, so that the undo steps are taken with the stroke finished.
  m->EndStroke();
  auto undo = BeforeStyle(*c, *m, kLashes);
  services::SessionManager::EyeLashSelected = ImageLoaction;
  c->SetEyeLashesMask(style);
  c->SetEyeLashesBG(style);
  RestartMask(*c, *m, kLashes, std::move(style));
  ForUndo(std::move(undo));
}

// ---- pictures, effects, gems ---------------------------------------------------

bool PictureImpact::IsInBoundingBoundry(core::Vector3) { return true; }

// Loading is common to the picture kinds and Put decides where the picture goes. A missing picture
// ends here, so no undo step is recorded for it.
void PictureImpact::ApplyImpact(Tool*) {
  auto picture = LoadArtSprite(Name(ImageLoaction, spriteIndex));
  if (!picture) return;
  Put(std::move(picture));
}

void Impact1::Put(std::shared_ptr<core::Sprite> picture) {
  Character* c = Dressed(*this);
  if (!c) return;
  // The step is built from the layer while it still shows the old eyes, so it must stay ahead of
  // SetEyes.
  ForUndo(std::make_unique<SpriteStep>(c->CharacterEyes.Get()));
  c->SetEyes(std::move(picture));
}

void Impact16::Put(std::shared_ptr<core::Sprite> picture) {
  Character* c = Dressed(*this);
  if (!c) return;
  // Keeps the old earrings, hence before SetEaring.
  ForUndo(std::make_unique<SpriteStep>(c->CharacterEarings.Get()));
  c->SetEaring(std::move(picture));
}

void Impact17::Put(std::shared_ptr<core::Sprite> picture) {
  Character* c = Dressed(*this);
  if (!c) return;
  // Keeps the old tattoo, hence before SetEyeTato.
  ForUndo(std::make_unique<SpriteStep>(c->CharacterEyesTato.Get()));
  c->SetEyeTato(std::move(picture));
}

// Unlike the other pictures this replaces no layer: the controller adds another gem, and no undo
// step is recorded here.
void Impact18::Put(std::shared_ptr<core::Sprite> picture) {
  if (GameManager* gm = GameManager::instance.Get()) gm->CreateGem(std::move(picture));
  else core::Log::Warning("Impact18 " + ID + ": no play session controller to place the gem");
}

bool Impact4::IsInBoundingBoundry(core::Vector3) { return true; }

namespace {
// Call it before the toggle, as the step is about whether the layer's object was shown. If the
// character lacks the layer, no step is recorded and the caller still goes on to its setter.
void KeepShown(const core::Ref<core::Image>& layer) {
  if (core::Image* i = layer.Get()) ForUndo(std::make_unique<ShownStep>(&i->Object()));
}
}  // namespace

// The tool and the sprite index play no part: each application just flips the layer, so a second
// one reverses the first.
void Impact4::ApplyImpact(Tool*) {
  Character* c = Dressed(*this);
  if (!c) return;
  KeepShown(c->CharacterGliter);
  c->SetGliter();
}

bool Impact15::IsInBoundingBoundry(core::Vector3) { return true; }

void Impact15::ApplyImpact(Tool*) {
  Character* c = Dressed(*this);
  if (!c) return;
  // Recorded first, so that undo returns the gloss to its state before this toggle.
  KeepShown(c->CharacterLiploze);
  c->SetLiploze();
}

}  // namespace makeover
