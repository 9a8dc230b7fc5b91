#pragma once
// The loading scene (second in the scene list): loads "Menu" behind a
// progress bar and a percentage.
#include <string>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/time/Routine.h"
#include "core/ui/Slider.h"
#include "core/ui/Text.h"

namespace frontend {

class Loading : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Loading>& t);
  core::Ref<core::Text> text;
  core::Ref<core::Slider> progressSlider;  // range 0..1

  void Start() override;
  core::Routine LoadWait();

  // "45%" for 0.45; 0.9 and above read as full ("100%"). The number is
  // written the same on every machine, whatever its locale.
  static std::string PercentText(float progress);
  static float BarValue(float progress) { return progress >= kFull ? 1.0f : progress; }

  // The scene load reports up to 0.9 while it loads.
  static constexpr float kFull = 0.9f;
  // What the bar shows with the load at `progress`: never ahead of it, in
  // steps of 5 %, full from kFull on.
  static float ShownProgress(float progress);
  // The main thread's share of each frame for the menu's preparation: the
  // screen's whole job is this load, so it gets most of a 60 Hz frame (the
  // bar and the glow go on at a lower rate meanwhile).
  static constexpr double kPrepareSlice = 0.012;
  static constexpr double kEndWait = 1.5;  // game seconds
  static constexpr std::string_view kMenuScene = "Menu";
};

}  // namespace frontend
