// Native advertisement records: the JSON texts of the host's callNaviteData
// and callIconNaviteData messages. The record reader takes a text whole or
// leaves the record at its defaults; the full and the icon view (built from
// their templates) show, refuse or drop any text without a crash. Picture
// downloads the records ask for go to a proxy on a closed local port, so no
// address from the input is ever contacted.
// fuzz-dict: json.dict
// fuzz-libs: frontend makeover shell services maker host core
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/scene/SceneObject.h"
#include "core/util/Json.h"
#include "host/ClientIdeMessage.h"
#include "host/HostApp.h"
#include "host/NativeAdData.h"

namespace {

class SilentHost : public host::HostApp {
 public:
  void Call(std::string_view, std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  for (const char* var : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    setenv(var, "http://127.0.0.1:9", 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  // Never destroyed: objects that outlive an input must not meet static
  // destructors at exit.
  [[maybe_unused]] static core::Engine* engine = new core::Engine();
  fuzz::RegisterFolders(*engine);
  host::InstallHost(std::make_unique<SilentHost>());
  // The views live for the whole run, as in the game.
  for (const char* view : {"host/NativeAdView", "host/NativeAdIconView"}) {
    std::string error;
    if (!core::Templates::Instantiate(view, nullptr, &error)) {
      std::fprintf(stderr, "fuzz_native_ad: %s\n", error.c_str());
      std::abort();
    }
  }
  engine->Frame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  host::TarvNaviteAdData record;
  std::string error;
  const std::string defaults = core::ToJsonText(host::TarvNaviteAdData{});
  if (host::ReadNativeAdData(text, record, &error)) {
    host::TarvNaviteAdData back;
    FUZZ_CHECK(host::ReadNativeAdData(core::ToJsonText(record), back), "a record read back");
    FUZZ_CHECK(core::ToJsonText(back) == core::ToJsonText(record), "the record round trip is exact");
  } else {
    FUZZ_CHECK(!error.empty(), "a refused record says why");
    FUZZ_CHECK(core::ToJsonText(record) == defaults, "a refused record stays at its defaults");
  }

  auto* obj = core::SceneObject::Create("ClientIdeMessage", nullptr, false);
  auto* r = obj->AddComponent<host::ClientIdeMessage>();
  obj->SetActive(true);
  r->OnHostMessage("callNaviteData", text);
  r->OnHostMessage("callIconNaviteData", text);
  r->OnHostMessage("IconSetActive", size % 2 ? "true" : "false");
  core::Engine::Get().RunFrames(2);  // downloads start and fail at the proxy
  r->OnHostMessage("hideNavite", "");
  r->OnHostMessage("hideIconNavite", "");
  core::SceneObject::Destroy(obj);
  core::Engine::Get().Frame();
  return 0;
}
