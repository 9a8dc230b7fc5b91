#pragma once
// The task checklist: ticks a line when an impact of a known category
// reports completion, and notices when the three cleaning tasks are done.
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Image.h"

namespace makeover {

class Impact;

class CheckListScript : public core::Component {
 public:
  static void Describe(core::TypeBuilder<CheckListScript>& t);
  // Tick marks of the lines dirt, wash, brush, cloth, hair.
  std::vector<core::Ref<core::Image>> Line1, Line2, Line3, Line4, Line5;
  bool dirt = false;
  bool wash = false;
  bool brush = false;
  bool cloth = false;
  bool hair = false;
  // Shown together when the three cleaning tasks are done (the ticks pop
  // again, a banner, a glow on the arrow that leads on); cues pop.
  std::vector<core::Ref<core::SceneObject>> completeCues;

  void UpdateCheckList(Impact* impact);
};

}  // namespace makeover
