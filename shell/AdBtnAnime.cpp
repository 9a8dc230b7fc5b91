#include "shell/AdBtnAnime.h"

#include "core/anim/Tween.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"

namespace shell {


void AdBtnAnime::Start() { AdAnime(); }

void AdBtnAnime::AdAnime() {
  // From the rest angle to 20 degrees and back, without end, on real time;
  // it ends with the button's object.
  core::Sequence s = core::Tweens::NewSequence();
  s.Append(core::Tweens::LocalRotate(GetTransform(), kSwingAngle, fadeTime).SetEase(core::Ease::Linear))
      .SetLoops(-1, core::LoopType::Yoyo)
      .SetRealTime()
      .SetTarget(&Object());
}

}  // namespace shell
