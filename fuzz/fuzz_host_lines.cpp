// Lines from a host program over the local socket (--host-socket): any
// bytes, cut anywhere, over-long lines, broken escapes and UTF-8. Reading
// never crashes, a line that parses formats back to itself, and a message
// that parses is delivered to the receiver without anything escaping.
//
// Input: the bytes of the stream; the first byte sets the size of the reads
// the stream arrives in (1 to 256 bytes).
// fuzz-libs: host core
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/scene/SceneObject.h"
#include "host/ClientIdeMessage.h"
#include "host/HostApp.h"
#include "host/LineHost.h"

namespace {

class SilentHost : public host::HostApp {
 public:
  void Call(std::string_view, std::string_view) override {}
};

core::Engine& TheEngine() {
  static core::Engine* engine = [] {
    auto* e = new core::Engine();  // lives for the whole process
    fuzz::RegisterFolders(*e);
    host::InstallHost(std::make_unique<SilentHost>());
    auto* obj = core::SceneObject::Create("ClientIdeMessage", nullptr, false);
    obj->AddComponent<host::ClientIdeMessage>();
    obj->SetActive(true);
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  TheEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  core::Engine& engine = TheEngine();
  const size_t chunk = 1 + data[0];
  host::LineReader reader;
  std::string line, problem;
  for (size_t pos = 1; pos < size; pos += chunk) {
    reader.Feed(std::string_view(reinterpret_cast<const char*>(data) + pos, std::min(chunk, size - pos)));
    while (reader.Next(line, problem)) {
      if (!problem.empty()) continue;
      FUZZ_CHECK(line.size() <= host::kMaxLine, "no line past the cap");
      host::HostLine parsed;
      std::string why;
      if (!host::ParseHostLine(line, parsed, why)) {
        FUZZ_CHECK(!why.empty(), "a refused line says why");
        continue;
      }
      host::HostLine again;
      FUZZ_CHECK(host::ParseHostLine(host::FormatHostLine(parsed), again, why), "a formatted line parses");
      FUZZ_CHECK(again.kind == parsed.kind && again.first == parsed.first && again.second == parsed.second &&
                     again.text == parsed.text,
                 "a formatted line reads back as it was");
      if (parsed.kind == host::HostLine::Kind::Msg) host::DeliverHostMessageNow(parsed.first, parsed.second, parsed.text);
    }
  }
  engine.Frame();
  return 0;
}
