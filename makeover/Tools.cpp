/*
 * Turns pointer events into the events of Tool and points the painting engine at the layers to
 * work on. Simple kinds store the pointer and may raise onClick. Mask-layer kinds set up their
 * layer a little after they are shown, or take it back at once if the engine still has it. Brushes
 * follow the finger and raise onDrag with the position of their tip. Shared handlers call small
 * steps such as BrushDown or StartLayer, in which the numbered kinds differ. The tools reach one
 * engine through Masking::instance, so enabling a tool can change its layers or brush size.
 */
#include "makeover/Tools.h"

#include "core/data/Registry.h"
#include "core/ui/Camera.h"
#include "core/util/Log.h"
#include "makeover/Art.h"
#include "makeover/CleaningTask.h"
#include "makeover/Masking.h"
#include "services/SessionManager.h"

namespace makeover {

void Tool1::Describe(core::TypeBuilder<Tool1>& t) {
  DescribeTool(t);
  t.Field("particles", &Tool1::particles);
}
void Tool2::Describe(core::TypeBuilder<Tool2>& t) { DescribeTool(t); }
void Tool4::Describe(core::TypeBuilder<Tool4>& t) { DescribeTool(t); }
void Tool6::Describe(core::TypeBuilder<Tool6>& t) { DescribeTool(t); }
void Tool9::Describe(core::TypeBuilder<Tool9>& t) { DescribeTool(t); }
void Tool15::Describe(core::TypeBuilder<Tool15>& t) { DescribeTool(t); }
void Tool16::Describe(core::TypeBuilder<Tool16>& t) { DescribeTool(t); }
void Tool17::Describe(core::TypeBuilder<Tool17>& t) { DescribeTool(t); }
void Tool18::Describe(core::TypeBuilder<Tool18>& t) { DescribeTool(t); }

// The fields belong to MaskLayerTool, so T must derive from it.
template <class T>
static void DescribeMaskLayer(core::TypeBuilder<T>& t) {
  DescribeTool(t);
  t.Field("bgImage", &MaskLayerTool::bgImage);
  t.Field("maskImage", &MaskLayerTool::maskImage);
  t.Field("Default", &MaskLayerTool::Default);
}
void Tool5::Describe(core::TypeBuilder<Tool5>& t) { DescribeMaskLayer(t); }
void Tool8::Describe(core::TypeBuilder<Tool8>& t) { DescribeMaskLayer(t); }
void Tool11::Describe(core::TypeBuilder<Tool11>& t) { DescribeMaskLayer(t); }
void Tool13::Describe(core::TypeBuilder<Tool13>& t) { DescribeMaskLayer(t); }

void Tool3::Describe(core::TypeBuilder<Tool3>& t) {
  DescribeBrush(t);
  t.Field("bgTexture", &Tool3::bgTexture);
  t.Field("TopTexture", &Tool3::TopTexture);
  t.Field("bgImage", &Tool3::bgImage);
  t.Field("maskImage", &Tool3::maskImage);
  t.Field("pickedImage", &Tool3::pickedImage);
  t.Field("point", &Tool3::point);
}
void Tool7::Describe(core::TypeBuilder<Tool7>& t) {
  DescribeBrush(t);
  t.Field("image", &PickedBrushTool::image);
  t.Field("Point", &PickedBrushTool::Point);
}
void Tool10::Describe(core::TypeBuilder<Tool10>& t) {
  DescribeBrush(t);
  t.Field("image", &PickedBrushTool::image);
  t.Field("Point", &PickedBrushTool::Point);
}
void Tool12::Describe(core::TypeBuilder<Tool12>& t) {
  DescribeBrush(t);
  t.Field("image", &Tool12::image);
  t.Field("Point", &Tool12::Point);
}
void Tool14::Describe(core::TypeBuilder<Tool14>& t) {
  DescribeBrush(t);
  t.Field("Point", &Tool14::Point);
}

namespace {

// Without a main camera the screen position is used unchanged. z is set to 0 so the brush stays in
// the scene's plane whatever depth the conversion gives.
core::Vector3 FingerInScene(const core::PointerEventData& e) {
  core::Camera* cam = core::Camera::Main();
  core::Vector3 w = cam ? cam->ScreenToWorldPoint(e.position) : core::Vector3(e.position);
  w.z = 0;
  return w;
}

Masking* Engine() {
  Masking* m = Masking::instance.Get();
  if (!m) core::Log::Warning("no painting engine in the scene");
  return m;
}

}  // namespace

// ---- simple tools ----------------------------------------------------------------

void FingerDownTool::OnPointerDown(core::PointerEventData& e) {
  // Stored before the click, because subscribers run inside OnClick and read the position from
  // pointerEventData. There is no IsFree check, so a locked tool reports its tap too.
  StorePointer(e);
  BeforeClick();
  OnClick(instance.Get());
}

void Tool1::BeforeClick() {
  if (ParticleEffect* p = particles.Get()) p->Play();
}

// These drag handlers just record the pointer and raise no event. On a locked tool the last stored
// position stays.
void DragRecordingTool::OnBeginDrag(core::PointerEventData& e) {
  if (IsFree()) StorePointer(e);
}
void DragRecordingTool::OnDrag(core::PointerEventData& e) {
  if (IsFree()) StorePointer(e);
}
void DragRecordingTool::OnEndDrag(core::PointerEventData& e) {
  if (IsFree()) StorePointer(e);
}

void StepRecordingTool::OnDrag(core::PointerEventData& e) {
  if (IsFree()) StorePointer(e);
}
void StepRecordingTool::OnEndDrag(core::PointerEventData& e) {
  if (IsFree()) StorePointer(e);
}

void TapTool::OnPointerClick(core::PointerEventData& e) {
  StorePointer(e);
  OnClick(instance.Get());
}

// ---- mask-layer tools ------------------------------------------------------------

void LayerSetUp::Activated(core::Component& owner, core::RawImage* bg, core::RawImage* mask,
                           std::function<void()> setUp) {
  // Keeps at most one set-up waiting when the tool is hidden and shown in quick succession.
  owner.CancelInvoke(pending_);
  Masking* m = Masking::instance.Get();
  // Shown again: the engine takes this layer back at once, strokes and all.
  if (m && m->HasLayer(mask)) {
    m->UseLayers(bg, mask);
    return;
  }
  // The handle is kept so that Deactivated can cancel the call; a tool hidden during the delay
  // then does not point the engine at its layer after another tool has been shown.
  pending_ = owner.Invoke(MaskLayerTool::kSetUpDelay, std::move(setUp));
}

void LayerSetUp::Deactivated(core::Component& owner) { owner.CancelInvoke(pending_); }

// True tells the caller to stop: there is no engine, or it has taken the known layer back. False
// means that the layer is new or that UseLayers failed, so the caller sets it up.
bool LayerSetUp::PointBack(core::RawImage* bg, core::RawImage* mask) {
  Masking* m = Engine();
  if (!m) return true;  // nothing to set up either
  return m->HasLayer(mask) && m->UseLayers(bg, mask);
}

void MaskLayerTool::OnEnable() {
  Tool::OnEnable();
  setUp_.Activated(*this, bgImage.Get(), maskImage.Get(), [this] { SetUpTool(); });
}

void MaskLayerTool::OnDisable() {
  setUp_.Deactivated(*this);
  Tool::OnDisable();
}

void MaskLayerTool::SetUpTool() {
  // Asked again after the delay, since another tool with the same mask image may have created the
  // layer meanwhile; it is then reused.
  if (LayerSetUp::PointBack(bgImage.Get(), maskImage.Get())) return;
  StartLayer();
}

void MaskLayerTool::StartLayer() {
  if (Masking* m = Engine()) m->SetMasking(bgImage.Get(), maskImage.Get(), Default, Default);
}

void Tool13::StartLayer() {
  core::RawImage* mess = maskImage.Get();
  // Once the mess is gone no new layer is started, and the engine keeps the layers it had.
  if (mess && CleaningTask::MessGone(*mess)) return;
  MaskLayerTool::StartLayer();
}

void Tool11::StartLayer() {
  // A missing mask leaves the engine as it was.
  auto mask = LoadArtTexture("Masks/BlushonMasks/" + std::to_string(services::SessionManager::SelectedCharacter));
  if (!mask) return;
  // Default is replaced first because the base call hands it to the engine. For character 2 it
  // holds the picture Masks/BlushonMasks/2.
  Default = std::move(mask);
  MaskLayerTool::StartLayer();
}

// ---- brushes -------------------------------------------------------------------

void BrushTool::ChangeImage(std::shared_ptr<core::Texture2D> tex) {
  if (core::Image* own = OwnImage()) own->SetSprite(SpriteOf(tex));
}

void BrushTool::Show(core::Graphic* g, bool on) {
  if (!g) return;
  g->SetEnabled(on);
  // A graphic on the brush's own object is just disabled. Deactivating that object would disable
  // the brush itself in mid-gesture and run OnDisable.
  if (&g->Object() != &Object()) g->Object().SetActive(on);
}

void BrushTool::Rotate(float degrees, float seconds) {
  // OnDrag may ask for a turn at every move; without this, several tweens would work on the same
  // angle.
  rotation_.Kill();
  rotation_ = core::Tweens::Rotate(GetTransform(), degrees, seconds).SetEase(core::Ease::Linear);
}

void BrushTool::BackToRest() {
  core::Transform& t = GetTransform();
  // Must branch as Awake does, which filled rest_ with either an anchored or a local position.
  if (t.HasLayout()) t.SetAnchoredPosition(rest_.xy());
  else t.SetLocalPosition(rest_);
}

core::Tween BrushTool::MoveTo(core::Vector3 local, float seconds) {
  core::Transform& t = GetTransform();
  return (t.HasLayout() ? core::Tweens::AnchorMove(t, local.xy(), seconds) : core::Tweens::LocalMove(t, local, seconds))
      .SetEase(core::Ease::Linear);
}

void BrushTool::Settle() {
  // Only this brush's own animations: a lifted brush must not stop the rest
  // of the scene (sparkles, panels, other tools).
  core::Tweens::Kill(&Object());
  // Comes after the kill, since a hop still running would move the brush off its rest again.
  BackToRest();
  Rotate(0, 0.1f);
}

void BrushTool::Awake() {
  Tool::Awake();
  // Kept in the brush's own layout terms, so a resized screen moves the
  // rest along with the layout.
  core::Transform& t = GetTransform();
  rest_ = t.HasLayout() ? core::Vector3(t.AnchoredPosition()) : t.LocalPosition();
  pos = t.Position();
}

void BrushTool::OnEnable() {
  Tool::OnEnable();
  // The engine is shared, so each brush sets its own size when shown.
  if (Masking* m = Engine()) m->SetBrushSize(BrushSize);
  // A little hop up from the brush's rest and back onto it; a hop still
  // running starts over from the rest.
  hop_.Kill();
  BackToRest();
  hop_ = core::Tweens::NewSequence()
             .Append(MoveTo(rest_ + core::Vector3{0, hopHeight, 0}, 0.8f))
             .Append(MoveTo(rest_, 0.8f))
             .SetTarget(&Object())
             .OnComplete([this] { BackToRest(); });  // exactly, whatever the float steps
}

void BrushTool::OnDisable() {
  // Hidden mid-hop or mid-drag: shown again at rest and upright.
  hop_.Kill();
  // A tilt from OnDrag runs for 0.5 s and would turn the brush again after the reset below.
  rotation_.Kill();
  BackToRest();
  GetTransform().SetRotation(0);
  Tool::OnDisable();
}

void BrushTool::OnPointerDown(core::PointerEventData& e) {
  StorePointer(e);
  // Runs before the click, so subscribers find the brush already in its pressed look. A locked
  // brush changes its look too.
  BrushDown();
  OnClick(instance.Get());
}

void BrushTool::OnPointerUp(core::PointerEventData&) { BrushUp(); }

void BrushTool::OnBeginDrag(core::PointerEventData& e) {
  if (!IsFree()) return;
  core::Transform& t = GetTransform();
  // The hop would pull the brush away from the finger; the drag ends back at
  // the rest, wherever the hop had got to.
  hop_.Kill();
  BackToRest();
  // Read after the return to rest, so pos is the world position of the rest and not of a point in
  // the hop.
  pos = t.Position();
  t.SetPosition(FingerInScene(e));
}

void BrushTool::OnDrag(core::PointerEventData& e) {
  if (!IsFree()) return;
  core::Vector3 finger = FingerInScene(e);
  if (Tilts()) {
    core::SceneObject* mid = midPoint.Get();
    // With midPoint at x 0, a finger at 1.5 gives TiltRight; one at -1.5 or exactly 0 gives
    // TiltOther, as does a missing midPoint.
    bool right = mid && mid->GetTransform().Position().x < finger.x;
    Rotate(right ? TiltRight() : TiltOther(), 0.5f);
  }
  // Moved before the tip is read below, so that a tip attached to the brush gives its place for
  // this event, not the previous one.
  GetTransform().SetPosition(finger);
  // Must precede the tip's position: StorePointer writes the finger's, which remains in use when
  // there is no tip.
  StorePointer(e);
  // Paint goes where the tip is, not under the finger.
  if (core::SceneObject* tip = Tip()) {
    core::Camera* cam = core::Camera::Main();
    core::Vector3 w = tip->GetTransform().Position();
    pointerEventData.position = cam ? cam->WorldToScreenPoint(w) : w.xy();
  }
  Drag(instance.Get());
}

void BrushTool::OnEndDrag(core::PointerEventData& e) {
  if (!IsFree()) return;
  StorePointer(e);
  // Resets the position but not the angle; the kinds turn the brush upright in BrushUp.
  BackToRest();
  BrushDragEnd();
}

// ---- Tool3: eye shadow ----------------------------------------------------------

void Tool3::Start() {
  // For character 3 this is Masks/EyeShadeMasks/3; SetUpTool passes it on as the top layer beside
  // bgTexture.
  TopTexture = LoadArtTexture("Masks/EyeShadeMasks/" + std::to_string(services::SessionManager::SelectedCharacter));
}

void Tool3::OnEnable() {
  BrushTool::OnEnable();
  // Tool3 builds on BrushTool, so it gets the delayed layer set-up by using a LayerSetUp itself,
  // as MaskLayerTool does.
  setUp_.Activated(*this, bgImage.Get(), maskImage.Get(), [this] { SetUpTool(); });
}

void Tool3::OnDisable() {
  setUp_.Deactivated(*this);
  BrushTool::OnDisable();
}

void Tool3::SetUpTool() {
  if (LayerSetUp::PointBack(bgImage.Get(), maskImage.Get())) return;
  if (Masking* m = Engine()) m->SetMasking(bgImage.Get(), maskImage.Get(), bgTexture, TopTexture);
}

void Tool3::OnBeginDrag(core::PointerEventData& e) {
  if (!IsFree()) return;
  // The base handler moves the brush without storing the pointer, so the start of the drag is
  // recorded here.
  StorePointer(e);
  BrushTool::OnBeginDrag(e);
}

void Tool3::BrushDown() {
  Show(pickedImage.Get(), true);
  Show(OwnImage(), false);
}

void Tool3::BrushUp() {
  Show(pickedImage.Get(), false);
  Show(OwnImage(), true);
  Settle();
}

// Makes the same picture swap as BrushUp, without Settle. Doing it twice changes nothing, so the
// two may come in either order.
void Tool3::BrushDragEnd() {
  Show(pickedImage.Get(), false);
  Show(OwnImage(), true);
}

// ---- Tool7, Tool10: eyeliner and mascara -----------------------------------------

std::string Tool7::PickedPicture() const {
  return "EyeLiner/Brushes/Picked/" + std::to_string(services::SessionManager::LinerSelectedBrush);
}

std::string Tool10::PickedPicture() const {
  return "LashesMaskara/Brushes/Picked/" + std::to_string(services::SessionManager::EyeLashSelectedBrush);
}

void PickedBrushTool::BrushDown() {
  // Loaded at each press, so a brush chosen since the last one shows. With LinerSelectedBrush 2,
  // Tool7 gives EyeLiner/Brushes/Picked/2.
  if (core::RawImage* img = image.Get()) img->SetTexture(LoadArtTexture(PickedPicture()));
  Show(image.Get(), true);
  Show(OwnImage(), false);
}

void PickedBrushTool::BrushUp() {
  Show(image.Get(), false);
  Show(OwnImage(), true);
  Settle();
}

void PickedBrushTool::BrushDragEnd() {
  Show(OwnImage(), true);
  Show(image.Get(), false);
}

// ---- Tool12: blush ----------------------------------------------------------------

void Tool12::BrushDown() {
  Rotate(45, 0.1f);
  // Hidden while the brush is held, the reverse of PickedBrushTool, whose image appears on the
  // press.
  Show(image.Get(), false);
}

void Tool12::BrushUp() {
  Show(image.Get(), true);
  Settle();
}

// ---- Tool14: lipstick -------------------------------------------------------------

void Tool14::BrushDown() { Rotate(25, 0.2f); }

// Turns the brush upright without Settle, so a running hop goes on; after a drag, OnEndDrag brings
// it back to rest.
void Tool14::BrushUp() { Rotate(0, 0.1f); }

}  // namespace makeover
