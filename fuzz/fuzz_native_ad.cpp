// Native advertisement records: the JSON texts of the host's callNaviteData
// and callIconNaviteData messages, handed to the advertisement views when
// they are in the scene. Any text is shown, refused or dropped without a
// crash or an exception.
//
// Until the views' record reader is linked this reaches the receiver's own
// check only; once it exists, read the text with it here directly too.
// fuzz-dict: json.dict
// fuzz-libs: host core
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/scene/SceneObject.h"
#include "host/ClientIdeMessage.h"
#include "host/HostApp.h"
#include "host/NativeAdViews.h"

namespace {

class SilentHost : public host::HostApp {
 public:
  void Call(std::string_view, std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  static core::Engine engine;
  host::InstallHost(std::make_unique<SilentHost>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto* obj = core::SceneObject::Create("ClientIdeMessage", nullptr, false);
  auto* r = obj->AddComponent<host::ClientIdeMessage>();
  obj->SetActive(true);

  host::NativeAdViews& views = host::NativeAdViewHooks();
  if (views.showNative) (void)views.showNative(text);
  if (views.showIcon) (void)views.showIcon(text);
  r->OnHostMessage("callNaviteData", text);
  r->OnHostMessage("callIconNaviteData", text);
  r->OnHostMessage("IconSetActive", text);
  r->OnHostMessage("hideNavite", text);
  r->OnHostMessage("hideIconNavite", text);

  core::SceneObject::Destroy(obj);
  core::Engine::Get().Frame();
  return 0;
}
