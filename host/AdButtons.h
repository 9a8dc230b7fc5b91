#pragma once
// Small components that show or hide service buttons and advertisement icons
// from the channel configuration. Each asks once, when it starts.
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"

namespace core {
class Button;
class Text;
}

namespace host {

class AdShowIcon : public core::Component {
 public:
  void Start() override;
  void ChengeShow(bool show) { Object().SetActive(show); }
};

class AdIconScripts : public core::Component {
 public:
  static void Describe(core::TypeBuilder<AdIconScripts>& t);
  core::Ref<core::SceneObject> ADICON;  // kept from the scenes; not used
  void Start() override;
};

class AdShowSideBar : public core::Component {
 public:
  static void Describe(core::TypeBuilder<AdShowSideBar>& t);
  void Start() override;
  void ChengeShow(bool show) { Object().SetActive(show); }
  // A tap on the side card asks the host for its side-card view.
  void OnClickSideCard();
};

// Privacy, more-games and logout buttons and the support address line.
class AdShowView : public core::Component {
 public:
  static void Describe(core::TypeBuilder<AdShowView>& t);
  core::Ref<core::SceneObject> iconCamera;  // kept from the scenes; not used
  core::Ref<core::Button> policyButton, moreButton, resButton;
  core::Ref<core::Text> emailText;

  void Start() override;
  void OnClickPolicyButton();
  void OnClickMoreButton();
};

class AdShowNotBtnView : public core::Component {
 public:
  static void Describe(core::TypeBuilder<AdShowNotBtnView>& t);
  core::Ref<core::SceneObject> iconCamera;  // kept from the scenes; not used
  void Start() override;
};

}  // namespace host
