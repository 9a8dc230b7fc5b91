#include "host/Setup.h"

#include "core/data/Registry.h"
#include "host/AdButtons.h"
#include "host/ClientIdeMessage.h"
#include "host/DesktopOverlay.h"
#include "host/JOperateFunction.h"
#include "host/NativeAdCanvas.h"
#include "host/UIManagerTarv.h"

namespace host {

// The host folder's component types: the message receiver, advertisement buttons and views, the desktop host's screens.
void Register(core::TypeRegistry& types) {
  types.Add<AdShowIcon>();
  types.Add<AdIconScripts>();
  types.Add<AdShowSideBar>();
  types.Add<AdShowView>();
  types.Add<AdShowNotBtnView>();
  types.Add<ClientIdeMessage>();
  types.Add<DesktopOverlay>();
  types.Add<JOperateFunction>();
  types.Add<ADCanvasInfo>();
  types.Add<ADCanvasIconInfo>();
  types.Add<JADMask>();
  types.Add<UIManagerTarv>();
}

}  // namespace host
