/*
 * Fills a TypeRegistry with the built-in sound and UI components, one Add call per type; it keeps
 * no state of its own, so the registry passed in is all it changes.
 */
#include "core/Setup.h"

#include "core/data/Registry.h"
#include "core/audio/AudioSource.h"
#include "core/ui/Button.h"
#include "core/ui/Camera.h"
#include "core/ui/Canvas.h"
#include "core/ui/GraphicRaycaster.h"
#include "core/ui/Image.h"
#include "core/ui/LineLimit.h"
#include "core/ui/OpacityGroup.h"
#include "core/ui/RawImage.h"
#include "core/ui/RectMask.h"
#include "core/ui/ScrollView.h"
#include "core/ui/Selectable.h"
#include "core/ui/Slider.h"
#include "core/ui/Text.h"
#include "core/ui/Toggle.h"
#include "core/ui/ToggleGroup.h"

namespace core {

// The engine's own component types (widgets, canvas, camera, sound); every Engine adds them itself.
void Register(TypeRegistry& types) {
  types.Add<AudioSource>();
  types.Add<Button>();
  types.Add<Camera>();
  types.Add<Canvas>();
  // CanvasScaler is the one type here without an include of its own name, so its declaration
  // arrives through one of the headers above.
  types.Add<CanvasScaler>();
  types.Add<GraphicRaycaster>();
  types.Add<Image>();
  types.Add<LineLimit>();
  types.Add<OpacityGroup>();
  types.Add<RawImage>();
  types.Add<RectMask>();
  types.Add<ScrollView>();
  types.Add<Selectable>();
  types.Add<Slider>();
  types.Add<Text>();
  types.Add<Toggle>();
  types.Add<ToggleGroup>();
}

}  // namespace core
