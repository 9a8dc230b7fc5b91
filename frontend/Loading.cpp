#include "frontend/Loading.h"

#include <algorithm>
#include <cmath>

#include "core/data/Registry.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/util/Number.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"

namespace frontend {

void Loading::Describe(core::TypeBuilder<Loading>& t) {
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

float Loading::ShownProgress(float progress) {
  // In steps of 5 %: a child reads "40%", not "42.5%".
  double p = std::floor(std::min<double>(progress, kFull) * 20.0 + 1e-6) / 20.0;
  return static_cast<float>(std::min<double>(p, kFull));
}

core::Routine Loading::LoadWait() {
  auto load = core::Scenes::LoadSceneAsync(kMenuScene);
  // Held until a frame has shown the full bar: a menu ready at once would
  // otherwise replace a bar the child never saw fill.
  load->AllowSceneActivation(false);
  load->SetSliceSeconds(kPrepareSlice);
  bool fullShown = false;
  while (!load->IsDone()) {
    if (fullShown) load->AllowSceneActivation(true);
    float p = ShownProgress(load->Progress());
    if (core::Slider* s = progressSlider.Get()) s->SetValue(BarValue(p));
    if (core::Text* t = text.Get()) t->SetText(PercentText(p));
    fullShown = p >= kFull;
    co_await core::NextFrame{};
  }
  // Not reached: this scene goes when "Menu" becomes active (the closing
  // placements are LoadEndPlacements').
}

}  // namespace frontend
