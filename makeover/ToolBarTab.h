#pragma once
// A tab of the tool bar: a tap hides the other tool groups and shows the
// groups of its category through the controller's ActivateTools.
#include <string>
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Handlers.h"
#include "core/ui/Image.h"

namespace makeover {

class ToolBarTab : public core::Component, public core::IPointerClickHandler {
 public:
  static void Describe(core::TypeBuilder<ToolBarTab>& t);
  std::string category;
  // Every tool group of the bar; all are hidden before the category shows.
  std::vector<core::Ref<core::SceneObject>> groups;
  // Marks of the bar's tabs; only this tab's one shows after a tap.
  std::vector<core::Ref<core::SceneObject>> marks;
  core::Ref<core::SceneObject> mark;

  void Select();
  void OnPointerClick(core::PointerEventData& e) override;
};

// Shows the makeover coin balance whenever it becomes visible.
class CoinsBalanceText : public core::Component {
 public:
  void OnEnable() override;
};

}  // namespace makeover
