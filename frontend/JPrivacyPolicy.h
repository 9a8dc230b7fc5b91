#pragma once
// The consent scene (first in the scene list): it fits its canvas to the
// screen's orientation and goes on to the loading scene at once, or, on a
// first start, once the advertising consent dialog of the scene is answered.
// The agreement view and the policy viewer stay available to controls of
// the scene.
#include "core/math/Math.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Canvas.h"
#include "core/ui/ScrollView.h"
#include "core/ui/Text.h"

namespace frontend {

class JPrivacyPolicy : public core::Component {
 public:
  static void Describe(core::TypeBuilder<JPrivacyPolicy>& t);
  core::Ref<core::SceneObject> view;  // the agreement with accept, policy and exit

  void Start() override;
  void openGame();
  void onEnter();
  void showPP();
  void onExit();

  // Landscape: 1024 x 576 scaled by height; portrait or square: 576 x 1024
  // scaled by width.
  static void FitCanvas(core::CanvasScaler& scaler, core::Vector2 screen);

  static constexpr std::string_view kAgreeKey = "Agree to the privacy policy";
  static constexpr std::string_view kAgreed = "Agreed";
};

// The privacy-policy viewer: the host sends the text, the viewer opens
// scrolled to the top.
class JPPDetails : public core::Component {
 public:
  static void Describe(core::TypeBuilder<JPPDetails>& t);
  core::Ref<core::Text> contetText;
  core::Ref<core::SceneObject> View;
  core::Ref<core::ScrollView> scrollView;

  void show();
  void hide();
};

}  // namespace frontend
