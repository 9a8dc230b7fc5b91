#include "shell/BasePanel.h"

#include "core/anim/Tween.h"
#include "core/scene/Transform.h"
#include "services/MusicManager.h"
#include "shell/ButtonAnime.h"

namespace shell {
namespace {

core::Tween Fade(core::OpacityGroup* group, float to, float duration) {
  core::Ref<core::OpacityGroup> g(group);
  return core::Tweens::To(
      group, [g] { return g ? g->alpha : 0.0f; },
      [g](float a) {
        if (g) g->alpha = a;
      },
      to, duration);
}

}  // namespace

void BasePanel::Awake() { EnsureGroups(); }

void BasePanel::OnClick(const core::Ref<core::Button>& button, std::function<void()> action) {
  if (core::Button* b = button.Get()) b->onClick.Subscribe(*this, std::move(action));
}

void BasePanel::Click() { services::MusicManager::PlayClick(); }

void BasePanel::EnsureGroups() {
  core::SceneObject& root = Object();
  if (!panelCanvasGroup) {
    core::OpacityGroup* g = root.GetComponent<core::OpacityGroup>();
    panelCanvasGroup.Reset(g ? g : root.AddComponent<core::OpacityGroup>());
  }
  if (!canvasGroup && root.ChildCount() > 0) {
    core::SceneObject* content = root.Child(0);
    core::OpacityGroup* g = content->GetComponent<core::OpacityGroup>();
    canvasGroup.Reset(g ? g : content->AddComponent<core::OpacityGroup>());
  }
}

void BasePanel::Start() {
  Init();
  ButtonsAnime();
}

void BasePanel::ShowPanel() { PanelFadeIn(); }

void BasePanel::HidePanel(std::function<void()> cellBack) {
  hiding_ = true;
  PanelFadeOut();
  hideCellBack = std::move(cellBack);
}

bool BasePanel::OnBackKey() {
  if (backKeyPasses) return false;
  if (core::Button* b = backBtn.Get()) b->Press();  // does nothing while hidden or not interactable
  return true;
}

void BasePanel::PanelFadeIn() {
  Object().SetActive(true);
  EnsureGroups();
  if (canvasGroup) canvasGroup->alpha = 0;
  if (panelCanvasGroup) panelCanvasGroup->alpha = 0;
  if (core::SceneObject* form = formTransForm.Get()) {
    core::Transform& t = form->GetTransform();
    t.SetLocalPosition({0, 0, 0});
    // Pops to 1.5, dips to 0.8 and settles at 1 in 0.32 s, also while game time is frozen.
    core::Sequence s = core::Tweens::NewSequence();
    s.Append(core::Tweens::Scale(t, kPopScale, kPopTime))
        .Append(core::Tweens::Scale(t, kDipScale, kDipTime))
        .Append(core::Tweens::Scale(t, 1.0f, kSettleTime))
        .SetRealTime();
  }
  if (canvasGroup) Fade(canvasGroup.Get(), 1, kFadeInTime).SetRealTime();
  if (panelCanvasGroup) Fade(panelCanvasGroup.Get(), 1, kFadeInTime).SetRealTime();
}

void BasePanel::PanelFadeOut() {
  EnsureGroups();
  if (canvasGroup) canvasGroup->alpha = 1;
  if (core::SceneObject* form = formTransForm.Get()) {
    core::Transform& t = form->GetTransform();
    t.SetLocalPosition({0, 0, 0});
    core::Tweens::LocalMoveY(t, kDropY, kDropTime).SetEase(core::Ease::OutQuint).SetRealTime();
    t.SetLocalScale({1, 1, 1});
    core::Tweens::Scale(t, core::Vector3{0, 0, 0}, kShrinkTime).SetRealTime();
  }
  // The fade that ends the hide runs on real time too: a panel hidden while
  // game time is frozen (over the pause panel or a lucky bag) must still go,
  // or its backdrop would stay and catch every touch.
  core::Ref<BasePanel> self(this);
  auto done = [self] {
    BasePanel* p = self.Get();
    if (!p) return;
    p->Object().SetActive(false);
    if (p->hideCellBack) {
      auto cb = p->hideCellBack;  // the callback may destroy the panel
      cb();
    }
  };
  core::Sequence s = core::Tweens::NewSequence();
  if (canvasGroup) s.Append(Fade(canvasGroup.Get(), 0, kFadeOutTime));
  if (panelCanvasGroup) {
    core::Tween last = Fade(panelCanvasGroup.Get(), 0, kFadeOutTime).OnComplete(done);
    if (canvasGroup) s.Join(last);
    else s.Append(last);
  } else {
    s.AppendInterval(kFadeOutTime).AppendCallback(done);
  }
  s.SetRealTime();
}

void BasePanel::ButtonsAnime() {
  if (!OpenButtnAnime || buttons.empty()) return;
  for (auto& b : buttons)
    if (core::SceneObject* o = b.Get()) o->GetTransform().SetLocalScale({0, 0, 0});
  for (auto& b : buttons) {
    core::SceneObject* o = b.Get();
    if (!o) continue;
    core::Ref<core::SceneObject> button(o);
    // Game time: while it is frozen the buttons wait.
    core::Tweens::Scale(o->GetTransform(), 1.0f, fadeTime)
        .SetEase(core::Ease::OutBounce)
        .OnComplete([button] {
          core::SceneObject* obj = button.Get();
          if (!obj) return;
          // A button that carries its own press feedback rests where the
          // pop-in leaves it, not at the 0 it started from.
          if (auto* anime = obj->GetComponent<ButtonAnime>()) anime->SetRestScale(obj->GetTransform().LocalScale());
          else obj->AddComponent<ButtonAnime>();
        });
  }
}

}  // namespace shell
