#pragma once
// Named easing curves. Data files name them as "OutQuad", "outQuad" or
// "ease-out-quad"; tweens default to OutQuad.
#include <string_view>

namespace core {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress of the curve at t (clamped to 0..1). Every curve gives 0 at 0 and
// 1 at 1; Back and Elastic overshoot in between.
float EaseEvaluate(Ease ease, float t);

// "OutQuad", "outQuad", "out-quad", "ease-out-quad", "easeOutQuad",
// "ease-in-out-quintic", "linear". Unknown names leave `out` unchanged, log
// one line and return false.
bool EaseFromName(std::string_view name, Ease& out);

// The enumerator's own name ("InOutBack").
std::string_view EaseName(Ease ease);

}  // namespace core
