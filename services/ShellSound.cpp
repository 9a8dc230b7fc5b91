/*
 * Plays res through BKMusic on each enable; with an empty path or no BKMusic it stays silent.
 */
#include "services/ShellSound.h"

#include "core/data/Registry.h"
#include "services/BKMusic.h"

namespace services {

void ShellSound::Describe(core::TypeBuilder<ShellSound>& t) { t.Field("res", &ShellSound::res); }

void ShellSound::OnEnable() {
  if (BKMusic* bk = BKMusic::instance.Get(); bk && !res.empty()) bk->PlaySound(res);
}

}  // namespace services
