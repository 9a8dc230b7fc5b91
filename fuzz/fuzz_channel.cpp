// The channel configuration: the text of the host's callChannel message, or
// of the file the desktop host answers with (--channel). Any text either
// answers the waiting listener once with a known channel and platform, or
// leaves it waiting; names and numbers of the enumerations read back.
// fuzz-dict: json.dict
// fuzz-libs: host core
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "host/ChannelObj.h"
#include "host/ClientIdeMessage.h"
#include "host/ClientIdeSystem.h"
#include "host/HostApp.h"

namespace {

class SilentHost : public host::HostApp {
 public:
  void Call(std::string_view, std::string_view) override {}
};

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A parsed member prints back as the text, or the text was its number.
template <class E, class Parse, class Name>
void CheckEnum(std::string_view text, Parse parse, Name name) {
  auto v = parse(text);
  if (!v) return;
  std::string_view printed = name(*v);
  FUZZ_CHECK(!printed.empty(), "a parsed member has a name");
  FUZZ_CHECK(printed == text || AllDigits(text), "parsed by name or by number");
  auto again = parse(printed);
  FUZZ_CHECK(again && *again == *v, "the name parses back to the member");
  if (AllDigits(text)) {
    auto byNumber = parse(std::to_string(static_cast<int>(*v)));
    FUZZ_CHECK(byNumber && *byNumber == *v, "the number parses back to the member");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  // Never destroyed: objects that outlive an input must not meet static
  // destructors at exit.
  [[maybe_unused]] static core::Engine* engine = new core::Engine();
  fuzz::RegisterFolders(*engine);
  host::InstallHost(std::make_unique<SilentHost>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckEnum<host::Channel>(text, host::ParseChannel, host::ChannelName);
  CheckEnum<host::Platform>(text, host::ParsePlatform, host::PlatformName);

  auto* obj = core::SceneObject::Create("ClientIdeMessage", nullptr, false);
  auto* r = obj->AddComponent<host::ClientIdeMessage>();
  obj->SetActive(true);

  int answers = 0;
  host::ChannelObj got;
  host::ClientIdeSystem::Control("onChannelInfo", [&](host::ChannelObj c) {
    ++answers;
    got = c;
  });
  r->OnHostMessage("callChannel", text);
  r->OnHostMessage("callChannel", text);  // twice: still one answer for one request
  FUZZ_CHECK(answers <= 1, "one answer per request");
  if (answers == 1) {
    FUZZ_CHECK(!host::ChannelName(got.initChannel).empty(), "a known channel");
    FUZZ_CHECK(!host::PlatformName(got.platform).empty(), "a known platform");
    FUZZ_CHECK(got.mail == r->mail && got.initChannel == r->initChannel, "the answer is what was stored");
  }

  core::SceneObject::Destroy(obj);
  core::Engine::Get().Frame();
  return 0;
}
