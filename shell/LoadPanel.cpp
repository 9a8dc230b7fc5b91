#include "shell/LoadPanel.h"

#include "host/AdShow.h"
#include "shell/UIManager.h"

namespace shell {

void LoadPanel::Describe(core::TypeBuilder<LoadPanel>& t) {
  DescribeBasePanel(t);
  t.Field("slider", &LoadPanel::slider);
  t.Field("speed", &LoadPanel::speed);
}

void LoadPanel::Init() {
  if (core::Slider* s = slider.Get()) s->SetValue(0);
}

void LoadPanel::ShowPanel() {
  Object().SetActive(true);
  host::AdShow::AdHome();
}

void LoadPanel::GoMain(std::function<void()> action) {
  host::AdShow::AdLoad();
  StartRoutine(Fill(std::move(action)));
}

core::Routine LoadPanel::Fill(std::function<void()> action) {
  while (slider && slider->Value() < 1) {
    co_await core::WaitRealSeconds{kTick};  // unaffected by the time scale
    if (!slider) co_return;
    slider->SetValue(slider->Value() + speed);
  }
  // A bar whose range does not end at 1 never gets here with exactly 1.
  if (!slider || slider->Value() != 1) co_return;
  if (action) action();
  UIManager::Instance().HidePanel<LoadPanel>();
  host::AdShow::AdLoadEnd();
}

}  // namespace shell
