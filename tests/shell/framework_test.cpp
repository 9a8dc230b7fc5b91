// The panel manager and the shared show, hide and press animations.
#include <cmath>

#include "ShellFixture.h"
#include "core/anim/Tween.h"
#include "core/platform/Input.h"
#include "shell/AdBtnAnime.h"
#include "shell/ButtonAnime.h"
#include "shell/LogoutPanel.h"
#include "shell/MainPanel.h"
#include "shell/PausePanel.h"
#include "shell/SettingPanel.h"

namespace {

using namespace shell;

class Framework : public ShellFixture {
 protected:
  static float FormScale(BasePanel* p) { return p->formTransForm->GetTransform().LocalScale().x; }
  static float Alpha(BasePanel* p) { return p->panelCanvasGroup->alpha; }
};

TEST_F(Framework, ShowTwiceGivesOnePanel) {
  auto* first = ui().ShowPanel<LogoutPanel>();
  ASSERT_TRUE(first);
  Frames(1);
  EXPECT_TRUE(first->Started());
  Real(0.5);
  size_t tweens = core::Tweens::ActiveCount();
  auto* second = ui().ShowPanel<LogoutPanel>();
  EXPECT_EQ(second, first);
  EXPECT_EQ(core::Tweens::ActiveCount(), tweens);  // no second show animation
  EXPECT_EQ(ui().GetPanel<LogoutPanel>(), first);
  size_t live = 0;
  for (auto& c : ui().CanvasTrans()->Children()) live += !c->IsDestroyed() && c->GetComponent<LogoutPanel>();
  EXPECT_EQ(live, 1u);
  EXPECT_EQ(ui().ShowPanel("NoSuchPanel"), nullptr);
}

TEST_F(Framework, ShowAnimationRunsOnRealTime) {
  core::Time::SetTimeScale(0);  // as under the pause panel
  auto* p = ui().ShowPanel<LogoutPanel>();
  ASSERT_TRUE(p);
  EXPECT_EQ(Alpha(p), 0.0f);
  EXPECT_EQ(p->canvasGroup->alpha, 0.0f);
  engine.fixedStep = 0.01;
  Real(0.10);
  EXPECT_NEAR(FormScale(p), 1.5f, 0.02f);
  Real(0.12);
  EXPECT_NEAR(FormScale(p), 0.8f, 0.02f);
  Real(0.10);
  EXPECT_NEAR(FormScale(p), 1.0f, 0.001f);
  EXPECT_NEAR(Alpha(p), 1.0f, 0.001f);
  EXPECT_NEAR(p->canvasGroup->alpha, 1.0f, 0.001f);
}

TEST_F(Framework, HideDestroysAfterTheAnimationEvenWhileGameTimeIsFrozen) {
  auto* p = ui().ShowPanel<LogoutPanel>();
  Real(0.5);
  core::Ref<LogoutPanel> ref(p);
  core::Time::SetTimeScale(0);
  ui().HidePanel<LogoutPanel>();
  ui().HidePanel<LogoutPanel>();  // again while hiding: still destroyed once
  EXPECT_EQ(ui().GetPanel<LogoutPanel>(), p);  // still cached while hiding
  EXPECT_EQ(ui().ShowPanel<LogoutPanel>(), p);
  Real(0.4);
  EXPECT_TRUE(ref);
  Real(0.2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ui().GetPanel<LogoutPanel>(), nullptr);
  // The next request builds a fresh copy.
  auto* again = ui().ShowPanel<LogoutPanel>();
  ASSERT_TRUE(again);
  EXPECT_NE(core::Ref<LogoutPanel>(again), ref);
  ui().HidePanel<MainPanel>();  // not live: nothing happens
}

TEST_F(Framework, HideMovesAndShrinksTheForm) {
  auto* p = ui().ShowPanel<LogoutPanel>();
  Real(0.5);
  engine.fixedStep = 0.01;
  ui().HidePanel<LogoutPanel>();
  Frames(1);
  Real(0.3);
  EXPECT_NEAR(FormScale(p), 0.0f, 0.01f);
  EXPECT_LT(p->formTransForm->GetTransform().LocalPosition().y, -1000.0f);
}

TEST_F(Framework, ButtonsPopInOnGameTimeThenGetPressFeedback) {
  auto* p = ui().ShowPanel<LogoutPanel>();
  ASSERT_TRUE(p->OpenButtnAnime);
  ASSERT_FALSE(p->buttons.empty());
  core::SceneObject* b = p->buttons[0].Get();
  core::Time::SetTimeScale(0);
  Frames(1);  // start step: Init, then the pop-in
  EXPECT_EQ(b->GetTransform().LocalScale().x, 0.0f);
  Real(2);  // frozen game time: the buttons wait
  EXPECT_EQ(b->GetTransform().LocalScale().x, 0.0f);
  EXPECT_FALSE(b->GetComponent<ButtonAnime>());
  core::Time::SetTimeScale(1);
  engine.RunFor(p->fadeTime + 0.05);
  EXPECT_NEAR(b->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  auto* anime = b->GetComponent<ButtonAnime>();
  ASSERT_TRUE(anime);
  EXPECT_EQ(anime->Rate, 1.15f);
  EXPECT_EQ(anime->btnTime, 0.25f);

  // Press feedback: to 1.15 in 0.25 s of real time and back.
  Frames(1);
  core::PointerEventData e;
  anime->OnPointerDown(e);
  core::Time::SetTimeScale(0);
  Frames(1);
  Real(0.26);
  EXPECT_NEAR(b->GetTransform().LocalScale().x, 1.15f, 1e-3f);
  anime->OnPointerUp(e);
  Frames(1);
  Real(0.26);
  EXPECT_NEAR(b->GetTransform().LocalScale().x, 1.0f, 1e-3f);
}

// A template button that carries its own press feedback and pops in (the
// settings panel's close button) rests at its full size, not at the 0 the
// pop-in started from: a long press or a hover used to shrink it for good.
TEST_F(Framework, APoppedInButtonWithItsOwnPressFeedbackKeepsItsSize) {
  auto* p = ui().ShowPanel<SettingPanel>();
  ASSERT_TRUE(p && p->OpenButtnAnime);
  core::SceneObject* close = &p->closeBtn->Object();
  ASSERT_TRUE(close->GetComponent<ButtonAnime>()) << "the template no longer shows the pattern";
  Frames(1);
  engine.RunFor(p->fadeTime + 0.05);
  auto* anime = close->GetComponent<ButtonAnime>();
  EXPECT_NEAR(anime->BaseScale.x, 1.0f, 1e-4f);
  auto scale = [&] { return close->GetTransform().LocalScale().x; };
  core::PointerEventData e;
  struct Step {
    const char* what;
    void (ButtonAnime::*on)(core::PointerEventData&);
    void (ButtonAnime::*off)(core::PointerEventData&);
  };
  for (Step step : {Step{"press", &ButtonAnime::OnPointerDown, &ButtonAnime::OnPointerUp},
                    Step{"hover", &ButtonAnime::OnPointerEnter, &ButtonAnime::OnPointerExit}}) {
    SCOPED_TRACE(step.what);
    (anime->*step.on)(e);
    Real(0.3);
    EXPECT_NEAR(scale(), 1.15f, 1e-3f);
    (anime->*step.off)(e);
    Real(0.3);
    EXPECT_NEAR(scale(), 1.0f, 1e-3f);
  }
}

// Every template's popping buttons end with a rest scale that is not 0.
TEST_F(Framework, EveryPoppedInButtonRestsAtItsPoppedSize) {
  for (const char* name : {"MainPanel", "SettingPanel", "BrawnPanel", "GetCoinsPanel", "LogoutPanel",
                           "LostPanel", "WinPanel", "TipsPanel", "UnlockPanel", "SignPanel", "GirdPanel", "TurnPanel",
                           "SkinShopPanel", "ShopPanel", "UnlockSkinShopPanel"}) {
    SCOPED_TRACE(name);
    BasePanel* p = ui().ShowPanel(name);
    ASSERT_TRUE(p);
    Frames(1);
    engine.RunFor(p->fadeTime + 0.05);
    for (auto& b : p->buttons) {
      ASSERT_TRUE(b);
      auto* anime = b->GetComponent<ButtonAnime>();
      ASSERT_TRUE(anime) << b->Path();
      EXPECT_TRUE(anime->HasRestScale()) << b->Path();
      EXPECT_GT(anime->BaseScale.x, 0.5f) << b->Path();
    }
    ui().HidePanel(name);
    Real(0.6);
  }
}

// The back key goes to the top panel before the game: it presses that
// panel's back button, does nothing while that button cannot be pressed,
// and passes through the home screen to the game behind.
TEST_F(Framework, TheTopPanelTakesTheBackKeyFirst) {
  auto back = [&] {
    core::Input::InjectBackKey();
    Frames(1);
    return core::Input::BackKeyDown();  // what the game sees
  };
  ui().ShowPanel<MainPanel>();
  Frames(2);
  EXPECT_TRUE(back());

  auto* settings = ui().ShowPanel<SettingPanel>();
  auto* logout = ui().ShowPanel<LogoutPanel>();
  Real(0.5);
  logout->backBtn->SetInteractable(false);
  EXPECT_FALSE(back());  // taken, and nothing else happens
  EXPECT_FALSE(logout->Hiding());
  logout->backBtn->SetInteractable(true);
  EXPECT_FALSE(back());
  EXPECT_TRUE(logout->Hiding());
  EXPECT_FALSE(back());  // the one on its way out is passed over
  EXPECT_TRUE(settings->Hiding());
  Real(0.6);
  EXPECT_FALSE(ui().GetPanel<SettingPanel>());
  EXPECT_TRUE(ui().GetPanel<MainPanel>());
  EXPECT_TRUE(back());
}

TEST_F(Framework, NoPopInLeavesButtonsAsTheTemplateHasThem) {
  auto* p = ui().ShowPanel<PausePanel>();
  ASSERT_FALSE(p->OpenButtnAnime);
  Frames(3);
  for (auto* b : {p->resumeBtn.Get(), p->homeBtn.Get(), p->restartBtn.Get()}) {
    EXPECT_EQ(b->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(b->Object().GetComponent<ButtonAnime>());
  }
}

TEST_F(Framework, AdButtonRocksWithoutEnd) {
  auto* o = core::SceneObject::Create("AdButton");
  o->AddComponent<AdBtnAnime>();
  engine.fixedStep = 0.05;
  Frames(2);
  Real(1.0);
  EXPECT_NEAR(o->GetTransform().LocalRotation(), 20.0f, 1.1f);
  Real(1.0);
  EXPECT_NEAR(o->GetTransform().LocalRotation(), 0.0f, 1.1f);
  Real(10.5);
  EXPECT_NEAR(o->GetTransform().LocalRotation(), 10.0f, 1.5f);
}

}  // namespace
