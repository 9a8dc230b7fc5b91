#pragma once
// The desktop host's screen: a canvas above the game (template
// host/DesktopOverlay) that lives across scene loads, runs the host's
// countdowns on real time (a panel may have frozen the game clock) and draws
// the host's state.
#include <cstdint>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"

namespace core {
class Button;
class SceneObject;
class Text;
}

namespace host {

class DesktopHost;

class DesktopOverlay : public core::Component {
 public:
  static void Describe(core::TypeBuilder<DesktopOverlay>& t);
  // Parts, set in the template.
  core::Ref<core::SceneObject> modal, toast, native;
  core::Ref<core::Text> title, body, toastText, nativeText;
  core::Ref<core::Button> closeVideo, closeScreen, yes, no;

  void Start() override;
  void Update() override;
  // Input (the back key) is read after the updates: what it changed shows in
  // the same frame.
  void LateUpdate() override;

  // The overlay object under the survivors; nullptr without an engine. Only
  // the countdowns run when the template cannot be built.
  static core::SceneObject* Create();

 private:
  void RefreshIfChanged(const DesktopHost& host);
  void Refresh(const DesktopHost& host);
  uint64_t shown_ = 0;
};

}  // namespace host
