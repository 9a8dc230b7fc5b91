/*
 * Gives graphics their default hit test, the whole layout rectangle, and their canvas lookup.
 */
#include "core/ui/Graphic.h"

#include "core/scene/SceneObject.h"
#include "core/ui/Canvas.h"

namespace core {

bool Graphic::HitTestLocal(Vector2 local) const { return GetTransform().LocalRect().Contains(local); }

Canvas* Graphic::GetCanvas() const { return Canvas::Of(Object()); }

}  // namespace core
