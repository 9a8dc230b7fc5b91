#include "services/Setup.h"

#include "core/data/Registry.h"
#include "services/BKMusic.h"
#include "services/GenericPopup.h"
#include "services/LanguageImageComponent.h"
#include "services/LanguageManager.h"
#include "services/LanguageTextComponent.h"
#include "services/LanguageTextMeshComponent.h"
#include "services/MusicManager.h"
#include "services/ParentalGate.h"
#include "services/SceneMusic.h"
#include "services/ShellSound.h"
#include "services/SwitchedSound.h"

namespace services {

// The shared services' component types: music and sound, language, popups,
// the grown-up gate (which also starts guarding every outside action here).
void Register(core::TypeRegistry& types) {
  types.Add<BKMusic>();
  types.Add<GenericPopup>();
  types.Add<LanguageImageComponent>();
  types.Add<LanguageManager>();
  types.Add<LanguageTextComponent>();
  types.Add<LanguageTextMeshComponent>();
  types.Add<MusicManager>();
  types.Add<ParentalGate>();
  ParentalGate::Install();
  types.Add<SceneMusic>();
  types.Add<ShellSound>();
  types.Add<SwitchedSound>();
}

}  // namespace services
