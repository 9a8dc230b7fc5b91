#pragma once
// What the win and lost panels share: playing the level scene again (one
// stamina point, optionally the next level) and going home.
#include <functional>

namespace shell {

// Plays the level again, or the next one when `nextLevel`; with no stamina
// the stamina panel opens instead and the caller's panel stays.
void PlayLevelAgain(bool nextLevel, const std::function<void()>& hideCaller);
// Back to the home scene.
void LeaveLevelForHome(const std::function<void()>& hideCaller);

}  // namespace shell
