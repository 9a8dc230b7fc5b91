// The host's own text files as the desktop host finds them: the mediation
// settings (host/mediation.json), the host's texts (host/desktop.json), the
// channel configuration (--channel or host/channel.json) and the privacy
// texts (host/privacy.txt, host/privacy_zh.txt). Any bytes are read, used or
// refused without a crash, and the privacy text lays out.
// Input: one byte choosing the file (0 mediation, 1 texts, 2 channel,
// 3 privacy), then its bytes.
// fuzz-dict: json.dict
// fuzz-libs: host core
#include <memory>
#include <string>

#include "AssetsCopy.h"
#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/render/Font.h"
#include "core/scene/SceneObject.h"
#include "host/AdMediation.h"
#include "host/ClientIdeMessage.h"
#include "host/DesktopHost.h"
#include "host/HostApp.h"

namespace {

struct World {
  core::Engine engine;
  host::DesktopHost* desktop = nullptr;
  std::filesystem::path channel = fuzz::ScratchDir() / "channel.json";
  World() {
    fuzz::RegisterFolders(engine);
    fuzz::AssetsCopy();
    host::DesktopHostOptions o;
    o.channelFile = channel;
    o.scripted = true;
    auto app = std::make_unique<host::DesktopHost>(std::move(o));
    desktop = app.get();
    host::InstallHost(std::move(app));
    auto* obj = core::SceneObject::Create("ClientIdeMessage", nullptr, false);
    obj->AddComponent<host::ClientIdeMessage>();
    obj->SetActive(true);
    engine.Frame();
  }
};

World& TheWorld() {
  static World* world = new World();  // lives for the whole process
  return *world;
}

// Found once before fuzzing starts: fontconfig keeps its caches for good.
const std::shared_ptr<core::Font>& TheFont() {
  static const std::shared_ptr<core::Font> font = core::Font::Default();
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  TheWorld();
  TheFont();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  World& w = TheWorld();
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0: {
      const auto file = fuzz::ScratchDir() / "mediation.json";
      fuzz::WriteFile(file, data + 1, size - 1);
      host::StandInMediation ads;
      const std::string before = ads.supportEmail;
      if (!ads.LoadConfig(file)) FUZZ_CHECK(ads.supportEmail == before, "a refused file changes nothing");
      break;
    }
    case 1: {
      core::Json texts;
      if (!core::ParseJson(bytes, texts)) texts = core::Json::object();
      for (const char* key : {"interstitial", "quitQuestion", "logoutQuestion", "native", "moreGames", "nope"})
        for (bool zh : {false, true}) {
          const std::string s = host::DesktopHost::SayFrom(texts, key, zh);
          FUZZ_CHECK(!s.empty() || core::JsonFind(texts, key), "a missing text shows its key");
        }
      break;
    }
    case 2:
      fuzz::WriteFile(w.channel, data + 1, size - 1);
      w.desktop->Call("onChannelInfo", "");
      w.engine.Frame();
      break;
    default: {
      fuzz::WriteFile(fuzz::AssetsCopy() / "host" / "privacy.txt", data + 1, size - 1);
      fuzz::WriteFile(fuzz::AssetsCopy() / "host" / "privacy_zh.txt", data + 1, size - 1);
      w.desktop->Call("YinSiZhengCeVal", "");
      w.engine.Frame();
      if (const auto& font = TheFont()) {
        core::TextSettings s;
        s.pixelSize = 28;
        s.wrapWidth = 800;
        const core::Vector2 m = font->Measure(w.desktop->PrivacyText(), s);
        FUZZ_CHECK(m.x >= 0 && m.y >= 0, "the privacy text lays out");
      }
      break;
    }
  }
  return 0;
}
