/*
 * Neutral defaults for the impact kinds: every position is accepted, applying a tool does nothing,
 * and waking fills `instance` and `image`.
 */
#include "makeover/Impact.h"

#include "core/scene/SceneObject.h"

namespace makeover {

void Impact::Describe(core::TypeBuilder<Impact>& t) { DescribeImpact(t); }

bool Impact::IsInBoundingBoundry(core::Vector3) { return true; }
void Impact::ApplyImpact(Tool*) {}
void Impact::OnToolDragBegin() {}
void Impact::OnToolDragEnd() {}
void Impact::HideHair() {}

void Impact::Awake() {
  instance = this;
  image = Object().GetComponent<core::Image>();
}

void Impact::OnEnable() {
  // Without an Image on the object the tint is skipped.
  image = Object().GetComponent<core::Image>();
  if (core::Image* i = image.Get()) i->color = core::Color{1, 1, 1, 1};
}

}  // namespace makeover
