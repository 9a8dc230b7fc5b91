#pragma once
// A loading bar that fills in about a second of real time, then runs the
// step its caller gave and closes. Used for every move between menu and play.
#include <functional>

#include "core/time/Routine.h"
#include "core/ui/Slider.h"
#include "shell/BasePanel.h"

namespace shell {

class LoadPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<LoadPanel>& t);
  core::Ref<core::Slider> slider;  // range 0..1
  float speed = 0.1f;

  void Init() override;
  void ShowPanel() override;

  // Starts the fill; `action` runs once the bar is full.
  void GoMain(std::function<void()> action);

  static constexpr double kTick = 0.1;  // real seconds

 private:
  core::Routine Fill(std::function<void()> action);
};

}  // namespace shell
