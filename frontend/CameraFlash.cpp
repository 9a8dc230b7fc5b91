/*
 * Shows the object's own graphic at full alpha, fades it to zero in real time, then switches the
 * object off.
 */
#include "frontend/CameraFlash.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Graphic.h"

namespace frontend {

void CameraFlash::Describe(core::TypeBuilder<CameraFlash>& t) { t.Field("flashSeconds", &CameraFlash::flashSeconds); }

void CameraFlash::Play() {
  core::Graphic* sheet = Object().GetComponent<core::Graphic>();
  if (!sheet) return;
  // A running fade is stopped first, so two tweens never write the same alpha.
  fade_.Kill();
  sheet->raycastTarget = false;
  sheet->color.a = 1;
  Object().SetActive(true);
  fade_ = core::Tweens::To(
              &Object(), [sheet] { return sheet->color.a; }, [sheet](float a) { sheet->color.a = a; }, 0.0f,
              flashSeconds)
              .SetEase(core::Ease::InQuad)
              .SetRealTime()
              .OnComplete([this] { Object().SetActive(false); });
}

// Hiding the object mid-fade ends its tween too.
void CameraFlash::OnDisable() { fade_.Kill(); }

}  // namespace frontend
