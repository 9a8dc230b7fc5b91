#pragma once
// The eighteen tool kinds of the makeover tool bar, in three families:
// - simple tools that only report a finger down (Tool1, Tool2, Tool4, Tool6,
//   Tool9, Tool15) or a tap (Tool16, Tool17, Tool18);
// - mask-layer tools that point the painting engine at a pair of layers
//   0.4 s after they become active (Tool5, Tool8, Tool11, Tool13);
// - brushes that follow the finger, tilt, and report every drag step at
//   their brush tip (Tool3, Tool7, Tool10, Tool12, Tool14).
// What a touch does to the character is the targeted impact's business.
#include <functional>
#include <memory>
#include <string>

#include "core/anim/Tween.h"
#include "core/render/Texture2D.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Handlers.h"
#include "core/ui/Image.h"
#include "core/ui/RawImage.h"
#include "makeover/ParticleEffect.h"
#include "makeover/Tool.h"

namespace makeover {

// ---- simple tools --------------------------------------------------------------

// A finger down stores the event and reports a click. No lock test: the
// controller handles locked tools.
class FingerDownTool : public Tool, public core::IPointerDownHandler {
 public:
  void OnPointerDown(core::PointerEventData& e) override;

 protected:
  // Runs between storing the event and the click.
  virtual void BeforeClick() {}
};

// Cleaning tool with a burst of sparkles on each finger down.
class Tool1 : public FingerDownTool {
 public:
  static void Describe(core::TypeBuilder<Tool1>& t);
  core::Ref<ParticleEffect> particles;

 protected:
  void BeforeClick() override;
};

// Colour swatch.
class Tool2 : public FingerDownTool {
 public:
  static void Describe(core::TypeBuilder<Tool2>& t);
};

// Drag handlers that only record the event while Free: the tool takes the
// drag (the tool bar does not scroll under it) without moving.
class DragRecordingTool : public FingerDownTool,
                          public core::IBeginDragHandler,
                          public core::IDragHandler,
                          public core::IEndDragHandler {
 public:
  void OnBeginDrag(core::PointerEventData& e) override;
  void OnDrag(core::PointerEventData& e) override;
  void OnEndDrag(core::PointerEventData& e) override;
};

// The same without a drag-begin handler.
class StepRecordingTool : public FingerDownTool, public core::IDragHandler, public core::IEndDragHandler {
 public:
  void OnDrag(core::PointerEventData& e) override;
  void OnEndDrag(core::PointerEventData& e) override;
};

class Tool4 : public DragRecordingTool {
 public:
  static void Describe(core::TypeBuilder<Tool4>& t);
};
class Tool6 : public StepRecordingTool {
 public:
  static void Describe(core::TypeBuilder<Tool6>& t);
};
class Tool9 : public StepRecordingTool {
 public:
  static void Describe(core::TypeBuilder<Tool9>& t);
};
class Tool15 : public DragRecordingTool {
 public:
  static void Describe(core::TypeBuilder<Tool15>& t);
};

// Answers a tap only: a finger down and up on the same tool. A finger that
// goes down and is lifted elsewhere reports nothing.
class TapTool : public Tool, public core::IPointerClickHandler {
 public:
  void OnPointerClick(core::PointerEventData& e) override;
};

class Tool16 : public TapTool {
 public:
  static void Describe(core::TypeBuilder<Tool16>& t);
};
class Tool17 : public TapTool {
 public:
  static void Describe(core::TypeBuilder<Tool17>& t);
};
class Tool18 : public TapTool {
 public:
  static void Describe(core::TypeBuilder<Tool18>& t);
};

// ---- mask-layer tools ------------------------------------------------------------

// When a tool with a pair of layers becomes active: a layer the painting
// engine set up before is taken back at once, with every stroke; a new one
// is set up 0.4 s (game time) later. Hiding the tool first drops a set-up
// still waiting, so it never lands while another group is shown.
class LayerSetUp {
 public:
  void Activated(core::Component& owner, core::RawImage* bg, core::RawImage* mask, std::function<void()> setUp);
  void Deactivated(core::Component& owner);
  // True when the engine already had the layer and now points at it again.
  static bool PointBack(core::RawImage* bg, core::RawImage* mask);

 private:
  core::CallHandle pending_;
};

// Points the painting engine at its colour layer and mask layer. The first
// time, 0.4 s (game time) after it becomes active, the mask starts from
// Default; afterwards showing the tool again only points the engine back
// at that mask, so the player's strokes stay for the whole makeover.
class MaskLayerTool : public FingerDownTool {
 public:
  core::Ref<core::RawImage> bgImage;
  core::Ref<core::RawImage> maskImage;
  std::shared_ptr<core::Texture2D> Default;

  static constexpr double kSetUpDelay = 0.4;

  void SetUpTool();
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The first set-up of the layer.
  virtual void StartLayer();

 private:
  LayerSetUp setUp_;
};

class Tool5 : public MaskLayerTool {
 public:
  static void Describe(core::TypeBuilder<Tool5>& t);
};
class Tool8 : public MaskLayerTool {
 public:
  static void Describe(core::TypeBuilder<Tool8>& t);
};
// A cleaning tool: its mess layer is hidden (and its mask let go) once the
// task is done, and is not set up again when the tool shows again.
class Tool13 : public MaskLayerTool {
 public:
  static void Describe(core::TypeBuilder<Tool13>& t);

 protected:
  void StartLayer() override;
};
// The blush mask is the chosen character's own, loaded when it is set up.
class Tool11 : public MaskLayerTool {
 public:
  static void Describe(core::TypeBuilder<Tool11>& t);

 protected:
  void StartLayer() override;
};

// ---- brushes ---------------------------------------------------------------------

// What every brush shares: activation sets the brush size and plays a hop;
// while Free it follows the finger, tilts about midPoint and reports each
// drag step with the screen position of its tip. Each brush keeps the place
// the scene gave it as its rest: the hop starts from and ends on it, a hop
// cut short snaps back to it and a dragged brush goes back to it, so quick
// taps and re-selections never leave a brush stranded.
class BrushTool : public Tool,
                  public core::IPointerDownHandler,
                  public core::IPointerUpHandler,
                  public core::IBeginDragHandler,
                  public core::IDragHandler,
                  public core::IEndDragHandler {
 public:
  int BrushSize = 24;
  core::Ref<core::SceneObject> midPoint;
  core::Vector3 pos;  // where the brush goes back to after a drag: its rest
  // Height of the activation hop, in the brush's parent's units.
  float hopHeight = 0.7f;

  // Makes the texture the picture of the tool's own object.
  void ChangeImage(std::shared_ptr<core::Texture2D> tex);
  // The brush's resting place, taken when it first wakes: its anchored
  // position (its local position when it has no layout).
  core::Vector3 RestPosition() const { return rest_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(core::PointerEventData& e) override;
  void OnPointerUp(core::PointerEventData& e) override;
  void OnBeginDrag(core::PointerEventData& e) override;
  void OnDrag(core::PointerEventData& e) override;
  void OnEndDrag(core::PointerEventData& e) override;

 protected:
  // The brush tip marker.
  virtual core::SceneObject* Tip() const = 0;
  // Per kind: what the finger down and up change before the click, the drag
  // end's picture change, and the two tilt angles.
  virtual void BrushDown() {}
  virtual void BrushUp() = 0;
  virtual void BrushDragEnd() {}
  virtual bool Tilts() const { return true; }
  virtual float TiltRight() const { return 0; }
  virtual float TiltOther() const { return 0; }

  void Rotate(float degrees, float seconds);
  // Stops this brush's own animations (never anyone else's), puts it back
  // at rest and turns it upright again.
  void Settle();
  void BackToRest();
  core::Tween MoveTo(core::Vector3 rest, float seconds);
  // Shows or hides a picture; one on another object shows with its object.
  void Show(core::Graphic* g, bool on);

 private:
  core::Tween rotation_;
  core::Tween hop_;
  core::Vector3 rest_;
};

template <class T>
void DescribeBrush(core::TypeBuilder<T>& t) {
  DescribeTool(t);
  t.Field("BrushSize", &BrushTool::BrushSize);
  t.Field("midPoint", &BrushTool::midPoint);
  t.Field("hopHeight", &BrushTool::hopHeight);
}

// Eye-shadow brush: also sets up the eye-shadow mask (the character's own).
class Tool3 : public BrushTool {
 public:
  static void Describe(core::TypeBuilder<Tool3>& t);
  std::shared_ptr<core::Texture2D> bgTexture;
  std::shared_ptr<core::Texture2D> TopTexture;  // loaded when the tool starts
  core::Ref<core::RawImage> bgImage;
  core::Ref<core::RawImage> maskImage;
  core::Ref<core::RawImage> pickedImage;
  core::Ref<core::SceneObject> point;  // brush tip

  void SetUpTool();
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnBeginDrag(core::PointerEventData& e) override;

 protected:
  core::SceneObject* Tip() const override { return point.Get(); }
  void BrushDown() override;
  void BrushUp() override;
  void BrushDragEnd() override;
  float TiltRight() const override { return -45; }
  float TiltOther() const override { return 0; }

 private:
  LayerSetUp setUp_;
};

// Eyeliner and mascara brushes: the finger down shows the loaded brush.
class PickedBrushTool : public BrushTool {
 public:
  core::Ref<core::RawImage> image;    // the loaded brush, shown while held
  core::Ref<core::SceneObject> Point;  // brush tip

 protected:
  virtual std::string PickedPicture() const = 0;
  core::SceneObject* Tip() const override { return Point.Get(); }
  void BrushDown() override;
  void BrushUp() override;
  void BrushDragEnd() override;
};

class Tool7 : public PickedBrushTool {
 public:
  static void Describe(core::TypeBuilder<Tool7>& t);

 protected:
  std::string PickedPicture() const override;
  float TiltRight() const override { return -60; }
  float TiltOther() const override { return 0; }
};

class Tool10 : public PickedBrushTool {
 public:
  static void Describe(core::TypeBuilder<Tool10>& t);

 protected:
  std::string PickedPicture() const override;
  float TiltRight() const override { return -140; }
  float TiltOther() const override { return 0; }
};

// Blush brush.
class Tool12 : public BrushTool {
 public:
  static void Describe(core::TypeBuilder<Tool12>& t);
  core::Ref<core::Image> image;  // hidden while the finger is down
  core::Ref<core::SceneObject> Point;

 protected:
  core::SceneObject* Tip() const override { return Point.Get(); }
  void BrushDown() override;
  void BrushUp() override;
  float TiltRight() const override { return -50; }
  float TiltOther() const override { return 50; }
};

// Lipstick: leans while held, never tilts while dragged.
class Tool14 : public BrushTool {
 public:
  static void Describe(core::TypeBuilder<Tool14>& t);
  core::Ref<core::SceneObject> Point;

 protected:
  core::SceneObject* Tip() const override { return Point.Get(); }
  void BrushDown() override;
  void BrushUp() override;
  bool Tilts() const override { return false; }
};

}  // namespace makeover
