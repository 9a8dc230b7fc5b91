/*
 * Plays the opening and closing transitions of one view and dims the screen behind it. Init binds
 * the view, its opacity group and the dimming image; Show and Hide then pick a transition by
 * number and finish by calling MaskBgTweenr. Hide's completion steps put opacity and scale back to
 * full, because the transitions share one view and each Show branch resets only the values it
 * animates.
 */
#include "host/UIManagerTarv.h"

#include "core/anim/Tween.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Image.h"
#include "core/ui/OpacityGroup.h"
#include "core/util/Log.h"

namespace host {

void UIManagerTarv::Describe(core::TypeBuilder<UIManagerTarv>& t) {
  t.Field("canvasGroup", &UIManagerTarv::canvasGroup);
  t.Field("rectTranform", &UIManagerTarv::rectTranform);
  t.Field("_MaskBg", &UIManagerTarv::_MaskBg);
}

namespace {

core::Tween Fade(core::OpacityGroup* g, float to, float duration) {
  return core::Tweens::To(
      g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration);
}

}  // namespace

void UIManagerTarv::Init(core::SceneObject* obj, core::Image* bg) {
  core::Log::Debug("执行？？？");
  if (!obj) {
    core::Log::Warning("UIManagerTarv::Init: no view object");
    return;
  }
  canvasGroup.Reset(obj->GetComponent<core::OpacityGroup>());
  rectTranform.Reset(obj);
  _MaskBg.Reset(bg);
}

void UIManagerTarv::Show(int type) {
  core::OpacityGroup* g = canvasGroup.Get();
  core::SceneObject* view = rectTranform.Get();
  // This is the one case that returns before the dimming. The other types skip their transition
  // when the group or view is missing, but still dim the screen.
  if (type == static_cast<int>(Jtran::Fade) && !g) {
    core::Log::Warning("UIManagerTarv::Show: no opacity group to fade");
    return;
  }
  if (g && view) {
    switch (type) {
      case static_cast<int>(Jtran::Fade):
        view->SetActive(true);
        g->alpha = 0;
        Fade(g, 1, 0.25f);
        break;
      case static_cast<int>(Jtran::Move): {
        view->SetActive(true);
        g->alpha = 0;
        core::Transform& t = view->GetTransform();
        t.SetPosition({0, -1000, 0});
        core::Tweens::AnchorMove(t, {0, 0}, 0.8f).SetEase(core::Ease::OutElastic);
        Fade(g, 1, 0.3f);
        break;
      }
      case static_cast<int>(Jtran::Zoom): {
        view->SetActive(true);
        core::Transform& t = view->GetTransform();
        // Grows from nothing past full size, dips below it and settles: 1.1, then 0.95, then 1.0,
        // taking 0.2 + 0.1 + 0.05 = 0.35 in all. Opacity is left alone, so it must already be 1.
        t.SetLocalScale({0, 0, 1});
        core::Tweens::NewSequence()
            .Append(core::Tweens::Scale(t, 1.1f, 0.2f))
            .Append(core::Tweens::Scale(t, 0.95f, 0.1f))
            .Append(core::Tweens::Scale(t, 1.0f, 0.05f))
            .SetTarget(view);
        break;
      }
      default: break;  // no transition, but the screen still dims
    }
  }
  MaskBgTweenr(true);
}

void UIManagerTarv::Hide(int type) {
  core::OpacityGroup* g = canvasGroup.Get();
  core::SceneObject* view = rectTranform.Get();
  if (g && view) {
    // The completion steps run later, when the view or group may be gone, so they hold references
    // and look each one up again.
    core::Ref<core::SceneObject> viewRef(view);
    core::Ref<core::OpacityGroup> groupRef(g);
    switch (type) {
      case static_cast<int>(Jtran::Fade):
        g->alpha = 1;
        Fade(g, 0, 0.25f).OnComplete([viewRef, groupRef] {
          // Back to 1 once faded, or a later Zoom opening would play on an invisible view.
          if (auto* gr = groupRef.Get()) gr->alpha = 1;
          if (auto* v = viewRef.Get()) v->SetActive(false);
        });
        break;
      case static_cast<int>(Jtran::Move): {
        g->alpha = 1;
        core::Transform& t = view->GetTransform();
        t.SetPosition({0, 0, 0});
        core::Tweens::AnchorMove(t, {0, -1000}, 0.3f).SetEase(core::Ease::InOutQuint);
        Fade(g, 0, 0.3f).OnComplete([viewRef, groupRef] {
          if (auto* gr = groupRef.Get()) gr->alpha = 1;
          if (auto* v = viewRef.Get()) v->SetActive(false);
        });
        break;
      }
      case static_cast<int>(Jtran::Zoom): {
        core::Transform& t = view->GetTransform();
        t.SetLocalScale({1, 1, 1});
        core::Tweens::Scale(t, 0.0f, 0.15f).OnComplete([viewRef] {
          if (auto* v = viewRef.Get()) {
            // Restored before hiding, since the Fade and Move openings do not set the scale and
            // would show the view at size zero.
            v->GetTransform().SetLocalScale({1, 1, 1});
            v->SetActive(false);
          }
        });
        break;
      }
      // An unknown type leaves the view active; only the dimming fades.
      default: break;
    }
  }
  MaskBgTweenr(false);
}

void UIManagerTarv::MaskBgTweenr(bool open) {
  core::Image* bg = _MaskBg.Get();
  if (!bg) return;
  auto get = [bg] { return bg->color; };
  auto set = [bg](core::Color c) { bg->color = c; };
  if (open) {
    bg->Object().SetActive(true);
    // Starts from fully clear whatever the colour was, then rises to half-opaque black.
    bg->color = {0, 0, 0, 0};
    core::Tweens::To(bg, get, set, core::Color{0, 0, 0, 0.5f}, 0.2f);
  } else {
    bg->color = {0, 0, 0, 0.5f};
    core::Ref<core::Image> ref(bg);
    // Switched off only after the fade ends, otherwise the dimming would vanish at once.
    core::Tweens::To(bg, get, set, core::Color{0, 0, 0, 0}, 0.2f).OnComplete([ref] {
      if (auto* b = ref.Get()) b->Object().SetActive(false);
    });
  }
}

}  // namespace host
