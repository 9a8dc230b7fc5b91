#include "frontend/Loading.h"

#include "core/data/Registry.h"
#include "core/scene/Scene.h"
#include "core/util/Number.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"

namespace frontend {

MAKEOVER_COMPONENT(Loading, t) {
  t.Field("text", &Loading::text);
  t.Field("progressSlider", &Loading::progressSlider);
}

std::string Loading::PercentText(float progress) {
  if (progress >= kFull) return "100%";
  // General format, up to seven significant digits, no trailing zeros.
  return core::FormatGeneral(progress * 100.0f, 7) + "%";
}

void Loading::Start() {
  host::AdShow::AdLoad();
  host::ClientIdeSystem::Control("showIconNavtive", "0_100");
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
  // Usually never reached: this scene goes when "Menu" becomes active.
  co_await core::WaitSeconds{kEndWait};
  host::AdShow::AdLoadEnd();
  host::AdShow::AdHome();
}

}  // namespace frontend
