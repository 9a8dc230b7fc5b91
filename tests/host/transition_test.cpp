// Fade, zoom and move transitions and the dimming mask, checked at chosen
// frames (60 per second, so 6 frames are 0.1 s).
#include "HostFixture.h"
#include "core/anim/Ease.h"
#include "core/ui/Image.h"
#include "core/ui/OpacityGroup.h"
#include "host/UIManagerTarv.h"

using host::Jtran;

namespace {

// Each test gets a fresh 400 by 300 view with an opacity group and a mask that starts inactive,
// both handed to tarv. It then starts a transition, runs a set number of frames and reads the
// values back.
class TransitionTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    view = core::SceneObject::Create("View");
    view->GetTransform().SetSizeDelta({400, 300});
    group = view->AddComponent<core::OpacityGroup>();
    mask = core::SceneObject::Create("Mask", nullptr, false)->AddComponent<core::Image>();
    tarv = core::SceneObject::Create("Base")->AddComponent<host::UIManagerTarv>();
    tarv->Init(view, mask);
  }
  void Frames(int n) { engine.RunFrames(n); }
  float Scale() const { return view->GetTransform().LocalScale().x; }
  // Expected progress after a share t of a tween's duration. Out-quad is 1 - (1 - t)^2, so Q(0.4)
  // is 0.64 and Q(0.5) is 0.75.
  static float Q(float t) { return core::EaseEvaluate(core::Ease::OutQuad, t); }

  core::SceneObject* view = nullptr;
  core::OpacityGroup* group = nullptr;
  core::Image* mask = nullptr;
  host::UIManagerTarv* tarv = nullptr;
};

constexpr float kEps = 1e-3f;

TEST_F(TransitionTest, Fade) {
  // Starts inactive, so the check after Show proves that Show activated it.
  view->SetActive(false);
  tarv->Show(Jtran::Fade);
  EXPECT_TRUE(view->ActiveSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  Frames(6);
  EXPECT_NEAR(group->alpha, Q(0.1f / 0.25f), kEps);
  // 6 + 9 = 15 frames, the whole 0.25 s fade.
  Frames(9);
  EXPECT_NEAR(group->alpha, 1, kEps);

  tarv->Hide(Jtran::Fade);
  Frames(6);
  EXPECT_NEAR(group->alpha, 1 - Q(0.4f), kEps);
  EXPECT_TRUE(view->ActiveSelf());
  Frames(9);
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);  // clean for the next entrance
}

TEST_F(TransitionTest, Zoom) {
  tarv->Show(Jtran::Zoom);
  EXPECT_FLOAT_EQ(Scale(), 0);
  Frames(6);
  EXPECT_NEAR(Scale(), 1.1f * Q(0.5f), kEps);
  Frames(6);
  EXPECT_NEAR(Scale(), 1.1f, kEps);
  // Second leg, from 1.1 down to 0.95 in 0.1 s: 3 frames are half of it, so 1.1 - 0.15 * 0.75 =
  // 0.9875.
  Frames(3);
  EXPECT_NEAR(Scale(), 1.1f - 0.15f * Q(0.5f), kEps);
  // 3 frames finish the dip to 0.95 and the other 3 bring the scale back to 1, 21 frames in all.
  Frames(6);
  EXPECT_NEAR(Scale(), 1, kEps);

  tarv->Hide(Jtran::Zoom);
  Frames(3);
  EXPECT_NEAR(Scale(), 1 - Q(0.05f / 0.15f), kEps);
  Frames(6);
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(), 1);

  // Entering and leaving at once: both run; the view ends hidden at scale 1.
  tarv->Show(Jtran::Zoom);
  tarv->Hide(Jtran::Zoom);
  // Covers the 21-frame entrance and the 9-frame exit even if they ran end to end.
  Frames(30);
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_NEAR(Scale(), 1, kEps);
}

TEST_F(TransitionTest, Move) {
  tarv->Show(Jtran::Move);
  EXPECT_FLOAT_EQ(view->GetTransform().Position().y, -1000);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // Fade and slide differ in length: 9 frames are half of the 0.3 s fade but 0.15 s into the 0.8 s
  // slide, which ends at frame 48.
  Frames(9);
  EXPECT_NEAR(group->alpha, Q(0.5f), kEps);
  float y = view->GetTransform().AnchoredPosition().y;
  EXPECT_NEAR(y, -1000 + 1000 * core::EaseEvaluate(core::Ease::OutElastic, 0.15f / 0.8f), 0.5f);
  Frames(39);
  EXPECT_NEAR(view->GetTransform().AnchoredPosition().y, 0, 0.01f);
  EXPECT_NEAR(group->alpha, 1, kEps);

  tarv->Hide(Jtran::Move);
  Frames(9);
  EXPECT_NEAR(view->GetTransform().AnchoredPosition().y, -500, 0.5f);  // in-out quintic is halfway at half time
  Frames(9);
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(TransitionTest, MaskDimsAndClears) {
  tarv->Show(7);  // no transition, still dims
  EXPECT_TRUE(mask->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(mask->color.a, 0);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Frames(6);
  // Half of the 0.2 s dimming towards alpha 0.5: 0.5 * 0.75 = 0.375.
  EXPECT_NEAR(mask->color.a, 0.5f * Q(0.5f), kEps);
  Frames(6);
  EXPECT_NEAR(mask->color.a, 0.5f, kEps);
  EXPECT_FLOAT_EQ(mask->color.r, 0);
  tarv->Hide(7);
  Frames(12);
  EXPECT_NEAR(mask->color.a, 0, kEps);
  EXPECT_FALSE(mask->Object().ActiveSelf());
  // With no transition to hide it, the view stays active while the mask is switched off.
  EXPECT_TRUE(view->ActiveSelf());
}

TEST_F(TransitionTest, MissingPartsFailSoftly) {
  // Clears tarv's reference only; the mask object is used again below.
  tarv->_MaskBg.Reset();
  tarv->Show(Jtran::Fade);
  tarv->Hide(Jtran::Fade);
  Frames(20);
  EXPECT_FALSE(view->ActiveSelf());  // shown and hidden without dimming

  auto* bare = core::SceneObject::Create("Bare", nullptr, false);
  tarv->Init(bare, mask);  // no opacity group on it
  tarv->Show(Jtran::Fade);  // fails before changing anything
  EXPECT_FALSE(bare->ActiveSelf());
  EXPECT_FALSE(mask->Object().ActiveSelf());
  tarv->Show(Jtran::Zoom);  // no transition, the mask still dims
  EXPECT_FALSE(bare->ActiveSelf());
  EXPECT_TRUE(mask->Object().ActiveSelf());

  auto* before = tarv->rectTranform.Get();
  // Null arguments leave the earlier view reference in place.
  tarv->Init(nullptr, nullptr);
  EXPECT_EQ(tarv->rectTranform.Get(), before);
}

}  // namespace
