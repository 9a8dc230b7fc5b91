/*
 * Enabling the object subscribes to the button and starts the pop; disabling it ends the tweens
 * and the hide timer and restores the size taken in Awake. The timer, the tap and the check in
 * Update all hide through SetActive, so they share that one cleanup.
 */
#include "makeover/PopCue.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"

namespace makeover {

void PopCue::Describe(core::TypeBuilder<PopCue>& t) {
  t.Field("popFrom", &PopCue::popFrom);
  t.Field("popSeconds", &PopCue::popSeconds);
  t.Field("pulseScale", &PopCue::pulseScale);
  t.Field("pulseSeconds", &PopCue::pulseSeconds);
  t.Field("showSeconds", &PopCue::showSeconds);
  t.Field("endsWith", &PopCue::endsWith);
}

void PopCue::Awake() { size_ = GetTransform().LocalScale(); }

void PopCue::OnEnable() {
  if (core::Button* b = endsWith.Get()) clicked_ = b->onClick.Subscribe([this] { Hide(); });
  Play();
}

void PopCue::OnDisable() {
  Stop();
  clicked_.Reset();
  GetTransform().SetLocalScale(size_);
}

void PopCue::Stop() {
  pop_.Kill();
  pulse_.Kill();
  CancelInvoke(hide_);
}

void PopCue::Play() {
  if (!Object().ActiveSelf()) {
    Object().SetActive(true);  // OnEnable plays it
    return;
  }
  Stop();
  core::Transform& t = GetTransform();
  t.SetLocalScale(size_ * popFrom);
  pop_ = core::Tweens::Scale(t, size_, popSeconds).SetEase(core::Ease::OutBack).SetTarget(&Object());
  // The pulse waits for the pop to complete because both drive the same scale. With pulseScale 1.1
  // it swings between full size and 1.1 times that; at 1 or less the cue rests after the pop.
  if (pulseScale > 1)
    pop_.OnComplete([this] {
      pulse_ = core::Tweens::Scale(GetTransform(), size_ * pulseScale, pulseSeconds)
                   .SetEase(core::Ease::InOutSine)
                   .SetLoops(-1, core::LoopType::Yoyo)
                   .SetTarget(&Object());
    });
  if (showSeconds > 0) hide_ = Invoke(showSeconds, [this] { Hide(); });
}

void PopCue::Update() {
  // The arrow it points at went out of use (the last page, the next step).
  if (core::Button* b = endsWith.Get(); b && !b->IsInteractable()) Hide();
}

void PopCue::Hide() { Object().SetActive(false); }

}  // namespace makeover
