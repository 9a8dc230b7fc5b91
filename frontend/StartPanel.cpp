#include "frontend/StartPanel.h"

#include "core/data/Registry.h"
#include "core/scene/Scene.h"
#include "core/time/Time.h"
#include "host/AdShow.h"
#include "shell/UIManager.h"

namespace frontend {

void StartPanel::Describe(core::TypeBuilder<StartPanel>& t) {
  shell::DescribeBasePanel(t);
  t.Field("slider", &StartPanel::slider);
  t.Field("speed", &StartPanel::speed);
}


void StartScene::Start() {
  core::Time::SetTimeScale(1);
  shell::UIManager::Instance().ShowPanel<StartPanel>();
}

void StartPanel::ShowPanel() {
  // No fade-in: the bar is the first thing on screen.
  Object().SetActive(true);
  if (core::Slider* s = slider.Get()) s->SetValue(0);
}

void StartPanel::Init() {
  host::AdShow::AdLoad();
  StartRoutine(SliderUpdate());
}

void StartPanel::HidePanel(std::function<void()> cellBack) { BasePanel::HidePanel(std::move(cellBack)); }

core::Routine StartPanel::SliderUpdate() {
  while (slider && slider->Value() < 1) {
    co_await core::WaitRealSeconds{kTick};
    if (!slider) co_return;
    slider->SetValue(slider->Value() + speed);  // the bar clamps to its range
  }
  // A bar whose range does not end at 1 never gets here with exactly 1.
  if (slider && slider->Value() == 1) GoMain();
}

void StartPanel::GoMain() {
  core::Scenes::LoadScene("Menu");
  shell::UIManager::Instance().HidePanel<StartPanel>();
  host::AdShow::AdLoadEnd();
}

}  // namespace frontend
