#pragma once
// The eighteen impact kinds, the target zones the tools act on. What
// ApplyImpact does falls into six groups:
// - painting at the brush tip (Impact3, Impact7, Impact10, Impact12, Impact14);
// - a make-up colour (Impact2, Impact6, Impact9, Impact11, Impact13): the
//   strokes so far are merged over the old colour first, then the colour
//   layer changes;
// - an eyeliner or lash style (Impact5, Impact8): the mask starts again from
//   the style's texture, discarding the strokes;
// - a picture of the character (Impact1 eyes, Impact16 earrings, Impact17
//   eye tattoo);
// - an effect layer toggled (Impact4 glitter, Impact15 lip gloss);
// - a gem placed (Impact18).
// Resource names are ImageLoaction followed by a number in decimal. A
// missing resource (or a missing character, engine or controller) makes the
// one ApplyImpact end without effect.
//
// Whatever draws into a mask or starts it again first points the painting
// engine at its own make-up kind's two layers, so no impact ever writes into
// another kind's mask, however soon after a tab switch it is used.
#include "core/scene/Ref.h"
#include "core/ui/RawImage.h"
#include "makeover/Character.h"
#include "makeover/Impact.h"
#include "makeover/Tools.h"

namespace makeover {

class Masking;
class UndoSteps;

// The colour layer and the mask layer of one make-up kind on the character.
struct Family {
  core::Ref<core::RawImage> Character::*colour;
  core::Ref<core::RawImage> Character::*mask;
};
inline constexpr Family kEyeShadow{&Character::CharacterEyeShadesBG, &Character::CharacterEyeShadesMask};
inline constexpr Family kEyeLiner{&Character::CharacterEyeLinerBG, &Character::CharacterEyeLinerMask};
inline constexpr Family kLashes{&Character::CharacterEyeLashesBG, &Character::CharacterEyeLashesMask};
inline constexpr Family kBlush{&Character::CharacterBlushonBG, &Character::CharacterBlushonMask};
inline constexpr Family kLipstick{&Character::CharacterLipstickBG, &Character::CharacterLipstickMask};

// ---- painting ------------------------------------------------------------------

// Hands the tool's stored pointer position to the painting engine, on this
// kind's own mask: bgImage and maskImage when the scene sets them (the
// cleaning tools paint on a mess layer), else the family's on the character.
class PaintImpact : public Impact {
 public:
  core::Ref<core::RawImage> bgImage;
  core::Ref<core::RawImage> maskImage;

  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;

 protected:
  explicit PaintImpact(Family f) : family_(f) {}

 private:
  Family family_;
};

class Impact3 : public PaintImpact {  // eye shadow
 public:
  static void Describe(core::TypeBuilder<Impact3>& t);
  Impact3() : PaintImpact(kEyeShadow) {}
};
class Impact7 : public PaintImpact {  // eyeliner
 public:
  static void Describe(core::TypeBuilder<Impact7>& t);
  Impact7() : PaintImpact(kEyeLiner) {}
};
class Impact10 : public PaintImpact {  // mascara
 public:
  static void Describe(core::TypeBuilder<Impact10>& t);
  Impact10() : PaintImpact(kLashes) {}
};
class Impact12 : public PaintImpact {  // blush
 public:
  static void Describe(core::TypeBuilder<Impact12>& t);
  Impact12() : PaintImpact(kBlush) {}
};
class Impact14 : public PaintImpact {  // lipstick
 public:
  static void Describe(core::TypeBuilder<Impact14>& t);
  Impact14() : PaintImpact(kLipstick) {}
};

// ---- colours -------------------------------------------------------------------

// Colour impacts; each answers every position. Merge bakes the strokes
// into the family's own mask before its colour layer changes.
class ColourImpact : public Impact {
 public:
  bool IsInBoundingBoundry(core::Vector3 pos) override;

 protected:
  explicit ColourImpact(Family f) : family_(f) {}
  // Points the engine at the family's layers and merges; false (logged)
  // when either fails. `undo` gets what the merge and the colour change
  // overwrite (the choices, the mask's pixels, the colour layer's picture).
  bool MergeOwn(Masking& m, Character& c, UndoSteps& undo);

 private:
  Family family_;
};

// Eye-shadow colour.
class Impact2 : public ColourImpact {
 public:
  static void Describe(core::TypeBuilder<Impact2>& t);
  Impact2() : ColourImpact(kEyeShadow) {}
  void ApplyImpact(Tool* tool) override;
};

// Eyeliner colour; also changes the eyeliner brush.
class Impact6 : public ColourImpact {
 public:
  static void Describe(core::TypeBuilder<Impact6>& t);
  Impact6() : ColourImpact(kEyeLiner) {}
  core::Ref<Tool7> Mytool;
  void ApplyImpact(Tool* tool) override;
};

// Lash colour; also changes the mascara brush.
class Impact9 : public ColourImpact {
 public:
  static void Describe(core::TypeBuilder<Impact9>& t);
  Impact9() : ColourImpact(kLashes) {}
  core::Ref<Tool10> Mytool;
  void ApplyImpact(Tool* tool) override;
};

// Blush colour.
class Impact11 : public ColourImpact {
 public:
  static void Describe(core::TypeBuilder<Impact11>& t);
  Impact11() : ColourImpact(kBlush) {}
  void ApplyImpact(Tool* tool) override;
};

// Lipstick colour; also changes the lipstick.
class Impact13 : public ColourImpact {
 public:
  static void Describe(core::TypeBuilder<Impact13>& t);
  Impact13() : ColourImpact(kLipstick) {}
  core::Ref<Tool14> tool14;
  void ApplyImpact(Tool* tool) override;
};

// ---- styles --------------------------------------------------------------------

// Eyeliner style: ImageLoaction is the style's prefix ("EyeLiner/0/"); the
// texture of the chosen colour becomes mask, colour layer and painting mask.
class Impact5 : public Impact {
 public:
  static void Describe(core::TypeBuilder<Impact5>& t);
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;
};

// Lash style, as Impact5 with the lash choices.
class Impact8 : public Impact {
 public:
  static void Describe(core::TypeBuilder<Impact8>& t);
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;
};

// ---- pictures, effects, gems ---------------------------------------------------

// Loads the picture ImageLoaction + spriteIndex for one layer.
class PictureImpact : public Impact {
 public:
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;

 protected:
  // Hands the loaded picture to its layer (logs when there is none).
  virtual void Put(std::shared_ptr<core::Sprite> picture) = 0;
};

class Impact1 : public PictureImpact {  // eyes
 public:
  static void Describe(core::TypeBuilder<Impact1>& t);

 protected:
  void Put(std::shared_ptr<core::Sprite> picture) override;
};

class Impact16 : public PictureImpact {  // earrings
 public:
  static void Describe(core::TypeBuilder<Impact16>& t);

 protected:
  void Put(std::shared_ptr<core::Sprite> picture) override;
};

class Impact17 : public PictureImpact {  // eye tattoo
 public:
  static void Describe(core::TypeBuilder<Impact17>& t);

 protected:
  void Put(std::shared_ptr<core::Sprite> picture) override;
};

// Each application places one more gem with the picture.
class Impact18 : public PictureImpact {
 public:
  static void Describe(core::TypeBuilder<Impact18>& t);

 protected:
  void Put(std::shared_ptr<core::Sprite> picture) override;
};

// Toggles the glitter layer (switching it on also starts the sparkles).
class Impact4 : public Impact {
 public:
  static void Describe(core::TypeBuilder<Impact4>& t);
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;
};

// Toggles the lip-gloss layer.
class Impact15 : public Impact {
 public:
  static void Describe(core::TypeBuilder<Impact15>& t);
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;
};

}  // namespace makeover
