// Host messages as the host sends them: any text, in any order, twice or not
// at all, with requests made in between and the receiver going away. No
// handler throws or crashes, and every waiting callback runs at most once.
//
// Input: steps separated by NUL bytes; each step is one operation byte and
// the step's text. Operation = (byte & 0x1f) % 20 (0..12 messages, 13..16
// requests, 17 a frame, 18 a message to an object named by the text, 19 a
// new receiver); bit 0x20 sends a message through the host queue (delivered
// at the next frame) instead of straight to the receiver. In printable seeds
// '@', 'A'..'S' are direct and '`', 'a'..'s' queued.
// fuzz-dict: json.dict
// fuzz-libs: host core
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "host/ClientIdeMessage.h"
#include "host/ClientIdeSystem.h"
#include "host/HostApp.h"
#include "host/JOperateFunction.h"

namespace {

// Takes every command and answers nothing, so memory stays flat.
class SilentHost : public host::HostApp {
 public:
  void Call(std::string_view, std::string_view) override {}
};

const char* const kMessages[] = {"callMsg",        "callFail",           "callChannel",   "callYSVal",
                                 "callAcceptOperate", "abMask",          "callNaviteData", "callIconNaviteData",
                                 "IconSetActive",  "hideNavite",         "hideIconNavite", "callAbPath",
                                 "noSuchOperation"};
constexpr int kMessageCount = static_cast<int>(std::size(kMessages));

core::Engine& TheEngine() {
  static core::Engine* engine = [] {
    auto* e = new core::Engine();  // lives for the whole process
    fuzz::RegisterFolders(*e);
    host::InstallHost(std::make_unique<SilentHost>());
    host::JOperateFunction::SetTemplateLoader([](std::string_view, core::SceneObject* parent) {
      return core::SceneObject::Create("event", parent, false);
    });
    return e;
  }();
  return *engine;
}

host::ClientIdeMessage* NewReceiver() {
  auto* obj = core::SceneObject::Create("ClientIdeMessage", nullptr, false);
  auto* r = obj->AddComponent<host::ClientIdeMessage>();
  obj->AddComponent<host::JOperateFunction>()->LBR = "UI/Event";
  obj->SetActive(true);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  TheEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::Engine& engine = TheEngine();
  NewReceiver();
  std::vector<int> calls;  // runs of each request's callback
  auto track = [&calls] {
    calls.push_back(0);
    return calls.size() - 1;
  };

  size_t pos = 0;
  int steps = 0;
  while (pos < size && steps++ < 256) {
    const uint8_t opByte = data[pos++];
    size_t end = pos;
    while (end < size && data[end] != 0) ++end;
    const std::string text(reinterpret_cast<const char*>(data + pos), end - pos);
    pos = end + 1;

    const int op = (opByte & 0x1f) % 20;
    const bool queued = (opByte & 0x20) != 0;
    if (op < kMessageCount) {
      if (queued) {
        host::DeliverHostMessage(kMessages[op], text);
      } else if (host::ClientIdeMessage* r = host::ClientIdeMessage::Instance.Get()) {
        r->OnHostMessage(kMessages[op], text);  // an exception escaping here is a finding
      }
      continue;
    }
    switch (op) {
      case 13: {
        size_t i = track();
        host::ClientIdeSystem::Control("ADShowVideo", text, [&calls, i](bool) { ++calls[i]; });
        break;
      }
      case 14: {
        size_t i = track();
        host::ClientIdeSystem::Control("onChannelInfo", [&calls, i](host::ChannelObj c) {
          ++calls[i];
          FUZZ_CHECK(!host::ChannelName(c.initChannel).empty() && !host::PlatformName(c.platform).empty(),
                     "answered channel is a known one");
        });
        break;
      }
      case 15: {
        size_t i = track();
        host::ClientIdeSystem::Control("YinSiZhengCeVal", [&calls, i](std::string) { ++calls[i]; });
        break;
      }
      case 16: {
        size_t i = track();
        host::ClientIdeSystem::Control("abPath", [&calls, i](std::vector<std::string>) { ++calls[i]; });
        break;
      }
      case 17:
        engine.Frame();
        break;
      case 18:
        host::SendHostMessage(text, kMessages[opByte % kMessageCount], text);
        break;
      case 19:
        // The receiver goes away, its waiting callbacks with it, and a new
        // one starts.
        if (host::ClientIdeMessage* r = host::ClientIdeMessage::Instance.Get())
          core::SceneObject::Destroy(&r->Object());
        engine.Frame();
        NewReceiver();
        break;
    }
  }
  engine.Frame();  // delivers what is still queued
  for (int c : calls) FUZZ_CHECK(c <= 1, "a callback ran at most once");

  // Nothing outlives the input.
  for (core::Scene* scene : {&core::Scenes::Active(), &core::Scenes::Survivors()})
    for (auto& root : scene->Roots()) core::SceneObject::Destroy(root.get());
  engine.Frame();
  FUZZ_CHECK(!host::ClientIdeMessage::Instance, "receiver gone");
  return 0;
}
