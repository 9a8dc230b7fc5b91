#include "maker/Setup.h"

#include "core/data/Registry.h"
#include "maker/ConsentScript.h"
#include "maker/CustomCrossPromo.h"

namespace maker {

// The maker folder's component types: consent and cross-promotion.
void Register(core::TypeRegistry& types) {
  types.Add<ConsentScript>();
  types.Add<VelmCrossPromoSystem::CustomCrossPromo>();
}

void Start(const StartOptions& options) {
  if (!options.consent.empty()) ConsentScript::StoreAnswer(options.consent == "yes");
  // Without a server given, the stored setting (if any) holds.
  if (!options.promoServer.empty()) VelmCrossPromoSystem::CustomCrossPromo::SetServerAddress(options.promoServer);
}

}  // namespace maker
