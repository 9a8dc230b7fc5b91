#pragma once
// The photo step: the picture is saved as "Screenshot.png" in the data
// folder, the camera sounds, and 1.5 s later the end panel shows; from there
// the player goes home through the loading panel.
#include <filesystem>
#include <string_view>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "frontend/CameraFlash.h"

namespace frontend {

class Activity8 : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Activity8>& t);
  core::Ref<core::SceneObject> overPanel;
  core::Ref<CameraFlash> flash;  // shown once the picture's pixels are taken

  void CaptureScreenshot();
  void lastGame();
  void onclick();
  void Off2s();
  void RateUs() {}

  static std::filesystem::path ScreenshotPath();

  static constexpr std::string_view kFileName = "Screenshot.png";
  static constexpr double kEndPanelDelay = 1.5;  // game seconds
};

}  // namespace frontend
