#pragma once
// Base of every visible widget. A graphic fills its layout rectangle; the
// canvas asks it for triangles when a frame is drawn and for hits when the
// pointer is tested.
#include "core/math/Math.h"
#include "core/scene/Component.h"

namespace core {

class Canvas;
class DrawList;

// What a graphic gets when the canvas draws it.
struct GraphicDraw {
  DrawList& list;
  Affine2 localToWorld;  // the graphic's transform (world = screen pixels)
  Color tint;            // the graphic's colour times the inherited opacity
  float canvasScale;     // screen pixels per canvas unit, for crisp text
};

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Appends this widget's triangles.
  virtual void Populate(GraphicDraw& draw) = 0;
  // Whether a point of the object's local space (relative to its pivot)
  // counts as a hit; by default the whole rectangle does.
  virtual bool HitTestLocal(Vector2 local) const;

  // The root canvas this graphic is drawn by, if any.
  Canvas* GetCanvas() const;
};

}  // namespace core
