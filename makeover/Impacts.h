#pragma once
// The impact kinds of the painted make-up: painting at the brush tip
// (Impact3, Impact7, Impact10, Impact12, Impact14) and changing a make-up
// colour (Impact2, Impact6, Impact9, Impact11, Impact13). A colour change
// first merges the strokes painted so far over the old colour, then swaps
// the colour layer.
#include "core/scene/Ref.h"
#include "makeover/Impact.h"
#include "makeover/Tools.h"

namespace makeover {

// Hands the tool's stored pointer position to the painting engine.
class PaintImpact : public Impact {
 public:
  bool IsInBoundingBoundry(core::Vector3 pos) override;
  void ApplyImpact(Tool* tool) override;
};

class Impact3 : public PaintImpact {};
class Impact7 : public PaintImpact {};
class Impact10 : public PaintImpact {};
class Impact12 : public PaintImpact {};
class Impact14 : public PaintImpact {};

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

}  // namespace makeover
