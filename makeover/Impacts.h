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
#include "core/scene/Ref.h"
#include "makeover/Impact.h"
#include "makeover/Tools.h"

namespace makeover {

// ---- painting ------------------------------------------------------------------

// Hands the tool's stored pointer position to the painting engine.
class PaintImpact : public Impact {
 public:
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;
};

class Impact3 : public PaintImpact {};   // eye shadow
class Impact7 : public PaintImpact {};   // eyeliner
class Impact10 : public PaintImpact {};  // mascara
class Impact12 : public PaintImpact {};  // blush
class Impact14 : public PaintImpact {};  // lipstick

// ---- colours -------------------------------------------------------------------

// Colour impacts; each answers every position.
class ColourImpact : public Impact {
 public:
  bool IsInBoundingBoundry(core::Vector3 pos) override;
};

// Eye-shadow colour.
class Impact2 : public ColourImpact {
 public:
  void ApplyImpact(Tool* tool) override;
};

// Eyeliner colour; also changes the eyeliner brush.
class Impact6 : public ColourImpact {
 public:
  core::Ref<Tool7> Mytool;
  void ApplyImpact(Tool* tool) override;
};

// Lash colour; also changes the mascara brush.
class Impact9 : public ColourImpact {
 public:
  core::Ref<Tool10> Mytool;
  void ApplyImpact(Tool* tool) override;
};

// Blush colour.
class Impact11 : public ColourImpact {
 public:
  void ApplyImpact(Tool* tool) override;
};

// Lipstick colour; also changes the lipstick.
class Impact13 : public ColourImpact {
 public:
  core::Ref<Tool14> tool14;
  void ApplyImpact(Tool* tool) override;
};

// ---- styles --------------------------------------------------------------------

// Eyeliner style: ImageLoaction is the style's prefix ("EyeLiner/0/"); the
// texture of the chosen colour becomes mask, colour layer and painting mask.
class Impact5 : public Impact {
 public:
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;
};

// Lash style, as Impact5 with the lash choices.
class Impact8 : public Impact {
 public:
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
 protected:
  void Put(std::shared_ptr<core::Sprite> picture) override;
};

class Impact16 : public PictureImpact {  // earrings
 protected:
  void Put(std::shared_ptr<core::Sprite> picture) override;
};

class Impact17 : public PictureImpact {  // eye tattoo
 protected:
  void Put(std::shared_ptr<core::Sprite> picture) override;
};

// Each application places one more gem with the picture.
class Impact18 : public PictureImpact {
 protected:
  void Put(std::shared_ptr<core::Sprite> picture) override;
};

// Toggles the glitter layer (switching it on also starts the sparkles).
class Impact4 : public Impact {
 public:
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;
};

// Toggles the lip-gloss layer.
class Impact15 : public Impact {
 public:
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;
};

}  // namespace makeover
