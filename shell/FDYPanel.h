#pragma once
// The lucky-bag rain: once opened, bags fall across the screen for twenty
// seconds and the player taps them; after a drawn number of taps a rewarded
// video is asked for, and a watched one gives a random prize. Game time
// stands still while the panel is open; the rain runs on real time.
#include <functional>
#include <string>
#include <vector>

#include "core/math/Math.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/time/Routine.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"

namespace shell {

// The falling bags of the rain view.
class RainAnime : public core::Component {
 public:
  static void Describe(core::TypeBuilder<RainAnime>& t);
  std::vector<core::Ref<core::SceneObject>> italicPostions;  // spawn points
  core::Ref<core::Text> timeText;  // seconds left
  float minDownSpeed = 1.0f;  // shortest fall, seconds
  float maxDownSpeed = 4.0f;  // longest fall, seconds
  float createSpeed = 0.4f;   // seconds between two bags
  int time = 20;              // seconds the rain lasts
  int index = 0;              // spawn point counter
  core::Vector3 DownLine{0, 0, 0};  // where the last bag falls to
  float DidLine = 1400;       // fall distance, left and down, in canvas units
  std::vector<core::Ref<core::SceneObject>> buttons;  // live bags

  static constexpr const char* kBagTemplate = "UI/Btn/FDBtn";

  // The rain starts when its view is first shown.
  void Start() override;
  // Bags live under the panel canvas, so they go with the rain.
  void OnDestroy() override;

  core::Routine BtnRain();
  core::Routine TimeDown();
  core::SceneObject* InitBtn();
  void DieBtn(core::SceneObject* obj);
  void ClearBtn();
};

class FDYPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<FDYPanel>& t);
  core::Ref<RainAnime> rainAnime;
  core::Ref<core::SceneObject> fdItem;  // the bag picture of the opening view
  core::Ref<core::Button> closeBtn;
  core::Ref<core::Button> openBtn;
  core::Ref<core::SceneObject> OpenForm;
  core::Ref<core::SceneObject> FDYForm;
  int btnNum = 0;
  int btnMax = 5;  // drawn from 3 to 7 when the panel starts
  int closeBtnTime = 5;

  static constexpr const char* kVideoTag = "Lucky bag rain";
  static constexpr const char* kEventTag = "FDY";

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  core::Routine ShowItem();
  core::Routine showBtns();
  void OnBtnClick();
  void onDele();
  static void GetReward();

 private:
  bool requested_ = false;
};

}  // namespace shell
