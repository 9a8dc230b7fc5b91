#include "frontend/Loading.h"

#include "core/data/Registry.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/util/Number.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"

namespace frontend {

MAKEOVER_COMPONENT(Loading, t) {
  t.Field("text", &Loading::text);
  t.Field("progressSlider", &Loading::progressSlider);
}

namespace {

// The closing placements come 1.5 s after "Menu" is active, when the loading
// scene (and its routines) are gone: this helper survives the switch, makes
// them and removes itself.
class LoadEndPlacements : public core::Component {
 public:
  void Update() override {
    if (waiting_ || core::Scenes::Active().name != Loading::kMenuScene) return;
    waiting_ = true;
    Invoke(Loading::kEndWait, [this] {
      host::AdShow::AdLoadEnd();
      host::AdShow::AdHome();
      core::SceneObject::Destroy(&Object());
    });
  }

 private:
  bool waiting_ = false;
};

}  // namespace

std::string Loading::PercentText(float progress) {
  if (progress >= kFull) return "100%";
  // General format, up to seven significant digits, no trailing zeros.
  return core::FormatGeneral(progress * 100.0f, 7) + "%";
}

void Loading::Start() {
  host::AdShow::AdLoad();
  host::ClientIdeSystem::Control("showIconNavtive", "0_100");
  core::SceneObject* end = core::SceneObject::Create("LoadEnd");
  end->DontDestroyOnLoad();
  end->AddComponent<LoadEndPlacements>();
  StartRoutine(LoadWait());
}

core::Routine Loading::LoadWait() {
  auto load = core::Scenes::LoadSceneAsync(kMenuScene);
  while (!load->IsDone()) {
    float p = load->Progress();
    if (core::Slider* s = progressSlider.Get()) s->SetValue(BarValue(p));
    if (core::Text* t = text.Get()) t->SetText(PercentText(p));
    co_await core::NextFrame{};
  }
  // Not reached: this scene goes when "Menu" becomes active (the closing
  // placements are LoadEndPlacements').
}

}  // namespace frontend
