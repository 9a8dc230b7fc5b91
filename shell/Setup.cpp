/*
 * Hands the shell's component types to the core type registry, one Add call for each type. No
 * component is created here and no state is kept. Helper components stand in the list next to the
 * panels that use them, such as the items ShopPanel keeps in its two lists. A new component takes
 * an include above and a line of its own in Register.
 */
#include "shell/Setup.h"

#include "core/data/Registry.h"
#include "shell/AdBtnAnime.h"
#include "shell/BrawnPanel.h"
#include "shell/ButtonAnime.h"
#include "shell/ExitPanel.h"
#include "shell/GalleryPanel.h"
#include "shell/FDPanel.h"
#include "shell/FDYPanel.h"
#include "shell/GamePanel.h"
#include "shell/GetCoinsPanel.h"
#include "shell/GirdPanel.h"
#include "shell/LoadPanel.h"
#include "shell/LogoutPanel.h"
#include "shell/LostPanel.h"
#include "shell/MainPanel.h"
#include "shell/MsgPanel.h"
#include "shell/PanelCall.h"
#include "shell/PausePanel.h"
#include "shell/PrizeQueue.h"
#include "shell/SettingPanel.h"
#include "shell/ShopPanel.h"
#include "shell/SignPanel.h"
#include "shell/SignViewInfo.h"
#include "shell/SkinItem.h"
#include "shell/SkinShopPanel.h"
#include "shell/TipsPanel.h"
#include "shell/TurnPanel.h"
#include "shell/UnlockPanel.h"
#include "shell/UnlockSkinShopPanel.h"
#include "shell/UnsavedNotice.h"
#include "shell/WinPanel.h"

namespace shell {

// The shell's component types: the panels and their parts.
void Register(core::TypeRegistry& types) {
  types.Add<AdBtnAnime>();
  types.Add<BrawnPanel>();
  types.Add<ButtonAnime>();
  types.Add<ExitPanel>();
  types.Add<GalleryPanel>();
  types.Add<FDPanel>();
  types.Add<RainAnime>();
  types.Add<FDYPanel>();
  types.Add<GamePanel>();
  types.Add<GetCoinsPanel>();
  types.Add<GirdItem>();
  types.Add<GirdImg>();
  types.Add<GirdPanel>();
  types.Add<LoadPanel>();
  types.Add<LogoutPanel>();
  types.Add<LostPanel>();
  types.Add<MainPanel>();
  types.Add<MsgPanel>();
  types.Add<PanelCall>();
  types.Add<PausePanel>();
  types.Add<PrizeQueue>();
  types.Add<SettingPanel>();
  types.Add<ShopPanel>();
  types.Add<ShowGallery>();
  types.Add<SignPanel>();
  // SignInItem, SignViewInfo and SetSignIn work together: the view instantiates its day items from
  // templates and takes the SignInItem found on each, and SetSignIn subscribes to the view's
  // action.
  types.Add<SignInItem>();
  types.Add<SignViewInfo>();
  types.Add<SetSignIn>();
  types.Add<SkinItem>();
  // WearItem fills ShopPanel's second list; WearEquip is what that panel looks for among its
  // children after a wear change.
  types.Add<WearItem>();
  types.Add<UnlockSkinItem>();
  types.Add<WearEquip>();
  types.Add<SkinEquip>();
  types.Add<SkinShopPanel>();
  types.Add<TipsPanel>();
  types.Add<TurnPanel>();
  types.Add<UnlockPanel>();
  types.Add<UnlockSkinShopPanel>();
  types.Add<UnsavedNotice>();
  types.Add<WinPanel>();
}

}  // namespace shell
