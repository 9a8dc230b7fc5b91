#include "shell/UnsavedNotice.h"

#include "core/data/Registry.h"
#include "core/store/Preferences.h"
#include "host/AdShow.h"
#include "shell/MsgPanel.h"
#include "shell/UIManager.h"

namespace shell {

void UnsavedNotice::Describe(core::TypeBuilder<UnsavedNotice>& t) {
  t.Field("chineseText", &UnsavedNotice::chineseText);
  t.Field("englishText", &UnsavedNotice::englishText);
  t.Field("showSeconds", &UnsavedNotice::showSeconds);
}

// Checked every frame: a save can also fail later (a full disk), and the
// store raises the notice only once.
void UnsavedNotice::Update() {
  if (!core::Preferences::TakeUnsavedNotice()) return;
  if (MsgPanel* panel = UIManager::Instance().ShowPanel<MsgPanel>())
    panel->SendMsg(host::AdShow::AdFanYi(chineseText, englishText), showSeconds);
}

}  // namespace shell
