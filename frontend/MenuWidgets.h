#pragma once
// Small widgets of the makeover screens: a press-and-release button, a
// rotating glow and a back-key watcher.
#include <functional>
#include <vector>

#include "core/scene/Component.h"
#include "core/ui/Handlers.h"

namespace frontend {

// Runs its lists when pressed and when released; either may be empty.
class GameButton : public core::Component, public core::IPointerDownHandler, public core::IPointerUpHandler {
 public:
  static void Describe(core::TypeBuilder<GameButton>& t);
  std::vector<std::function<void()>> onPointerDown;
  std::vector<std::function<void()>> onPointerUp;

  void OnPointerDown(core::PointerEventData& e) override;
  void OnPointerUp(core::PointerEventData& e) override;
};

// Turns about the axis that faces the viewer on the game clock, so it stops
// while the time scale is 0.
class MenuGlowAnimation : public core::Component {
 public:
  static void Describe(core::TypeBuilder<MenuGlowAnimation>& t);
  float rotationsPerMinute = 10;
  void Update() override;
};

// The back key opens the host's exit dialog.
class ShowExitAd : public core::Component {
 public:
  void Update() override;
};

}  // namespace frontend
