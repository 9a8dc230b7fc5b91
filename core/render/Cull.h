#pragma once
// Leaves out of a frame's triangles what cannot change a pixel, so a weak
// phone fills fewer of them: the clear squares of a picture drawn texel for
// pixel, and whatever an opaque square drawn later hides. Only rectangles
// drawn 1:1 at whole pixels (and plain colour rectangles) are cut into
// pieces; cut at whole pixels they sample exactly the texels they did, so
// the frame's pixels stay the same to the byte.
#include "core/math/Math.h"

namespace core {

class DrawList;

void CullHidden(DrawList& list, Vector2 screen);

}  // namespace core
