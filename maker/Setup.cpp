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

}  // namespace maker
