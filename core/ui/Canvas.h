#pragma once
// A canvas is the root of a tree of widgets drawn on the screen. It sits at
// the screen centre, its rectangle covers the screen in canvas units, and its
// scale is the CanvasScaler's factor. Canvases draw in ascending sortingOrder
// (scene order for equal ones); inside a canvas, parents draw before children
// and earlier siblings before later ones.
#include <vector>

#include "core/data/Registry.h"
#include "core/math/Math.h"
#include "core/scene/Component.h"

namespace core {

class DrawList;
class SceneObject;

class Canvas : public Component {
 public:
  static void Describe(TypeBuilder<Canvas>& t);
  int sortingOrder = 0;
  // False: drawn on the screen but left out of the pictures the game saves
  // of itself (an overlay of the host's own, its notices).
  bool inPictures = true;

  // Screen pixels per canvas unit.
  float ScaleFactor() const { return scaleFactor_; }
  // A canvas below another canvas is drawn as part of it.
  bool IsRootCanvas() const;
  // Places the root on the screen; runs every frame and before drawing.
  void ApplyLayout(Vector2 screen);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Root canvases that are active, in drawing order (bottom first).
  static std::vector<Canvas*> DrawOrder();
  // Lays out every canvas for this screen and appends all their triangles;
  // for a picture of the game, without the canvases left out of pictures.
  static void BuildDrawList(DrawList& list, Vector2 screen, bool picture = false);
  // The root canvas that draws this object, if any.
  static Canvas* Of(const SceneObject& obj);

 private:
  float scaleFactor_ = 1;
};

class CanvasScaler : public Component {
 public:
  static void Describe(TypeBuilder<CanvasScaler>& t);
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // Expand keeps the whole reference rectangle on screen whatever the aspect
  // (a phone layout on a tablet gets wider margins instead of overlapping);
  // Shrink fills the screen with it and lets the longer side overflow.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  Vector2 referenceResolution{1080, 1920};
  // 0 matches the width, 1 the height, blended logarithmically between.
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // for ConstantPixelSize

  float ScaleFactorFor(Vector2 screen) const;
};

// JSON: "ConstantPixelSize" or "ScaleWithScreenSize".
template <>
struct FieldCodec<CanvasScaler::ScaleMode> {
  static bool Read(const Json& j, CanvasScaler::ScaleMode& out, FieldContext&, std::string& err);
};

// JSON: "MatchWidthOrHeight", "Expand" or "Shrink".
template <>
struct FieldCodec<CanvasScaler::ScreenMatchMode> {
  static bool Read(const Json& j, CanvasScaler::ScreenMatchMode& out, FieldContext&, std::string& err);
};

}  // namespace core
