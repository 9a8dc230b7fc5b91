// makeover-host: the game's desktop host as a program of its own, for
// tools/host-check and for host teams who want to see a host that answers
// right.
//
//   makeover-host serve [--channel FILE] [--video-seconds S] [--lucky-bags] [--lang zh|en]
//       the desktop host on standard input and output, in the line protocol
//       of docs/host-protocol.md; no window and no player, so every video is
//       watched to its end and questions stay open
//   makeover-host catalogue
//       the protocol's catalogue as JSON (commands, messages, channel keys,
//       native advertisement fields), what host-check and the document use
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Engine.h"
#include "core/platform/Device.h"
#include "core/util/Log.h"
#include "host/ChannelObj.h"
#include "host/DesktopHost.h"
#include "host/HostProtocol.h"
#include "host/LineHost.h"

namespace {

constexpr const char* kUsage =
    "usage: makeover-host serve [--channel FILE] [--video-seconds S] [--lucky-bags] [--lang zh|en]\n"
    "       makeover-host catalogue\n";

std::string S(std::string_view v) { return std::string(v); }

int Catalogue() {
  namespace p = host::protocol;
  nlohmann::ordered_json j;
  j["receiver"] = S(p::kReceiverObject);
  j["lineProtocol"] = host::kLineProtocolVersion;
  for (auto& c : p::Commands())
    j["commands"].push_back({{"name", S(c.name)}, {"constant", S(c.constant)}, {"argument", S(c.argument)},
                             {"answer", S(c.answer)}, {"sentBy", S(c.sentBy)},
                             {"awaits", S(c.awaits)}});
  for (auto& c : p::StaticCalls())
    j["staticCalls"].push_back({{"class", S(c.className)}, {"method", S(c.method)}, {"arguments", S(c.arguments)},
                                {"sentBy", S(c.sentBy)}});
  for (auto& m : p::Messages())
    j["messages"].push_back({{"name", S(m.name)}, {"argument", S(m.argument)}, {"effect", S(m.effect)},
                             {"badText", S(m.badText)}});
  for (auto& k : p::ChannelKeys())
    j["channelKeys"].push_back({{"key", S(k.key)}, {"type", S(k.jsonType)}, {"default", S(k.defaultValue)},
                                {"effect", S(k.effect)}});
  for (int i = 0; i <= static_cast<int>(host::Channel::other); ++i)
    j["channels"].push_back(S(host::ChannelName(static_cast<host::Channel>(i))));
  for (int i = 0; i <= static_cast<int>(host::Platform::Null); ++i)
    j["platforms"].push_back(S(host::PlatformName(static_cast<host::Platform>(i))));
  for (auto& f : p::NativeAdFields())
    j["nativeAdFields"].push_back({{"record", f.record}, {"key", f.key}, {"type", f.type}, {"use", f.use}});
  for (auto& c : p::CreativeTypes())
    j["creativeTypes"].push_back({{"codes", S(c.codes)}, {"layout", S(c.layout)}, {"pictures", S(c.pictures)},
                                  {"withoutPicture", S(c.withoutPicture)}});
  for (auto& o : p::Operations())
    j["operations"].push_back(
        {{"type", S(o.type)}, {"constant", S(o.constant)}, {"event", S(o.event)}, {"video", S(o.video)}});
  std::puts(j.dump(2).c_str());
  return 0;
}

int Serve(int argc, char** argv) {
  core::Engine engine;  // keeps the language and the clock the host reads
  host::DesktopHostOptions d;
  d.videoSeconds = 1;
  for (int i = 2; i < argc; ++i) {
    std::string_view a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--lucky-bags") {
      d.luckyBagOperations = true;
    } else if (a == "--channel" && more) {
      d.channelFile = argv[++i];
    } else if (a == "--video-seconds" && more) {
      char* end = nullptr;
      d.videoSeconds = std::strtod(argv[++i], &end);
      if (!end || *end || !(d.videoSeconds >= 0 && d.videoSeconds <= 600)) {
        std::fputs("makeover-host: --video-seconds needs 0 to 600\n", stderr);
        return 2;
      }
    } else if (a == "--lang" && more) {
      core::Device::SetLanguageOverride(argv[++i]);
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // Standard output carries the protocol: the log stays on standard error.
  host::DesktopHost desktop(std::move(d));
  host::ServeOptions serve;
  serve.tick = [&desktop](double seconds) { desktop.Tick(seconds); };
  return host::ServeHost(desktop, serve);
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "catalogue" && argc == 2) return Catalogue();
  if (mode == "serve") return Serve(argc, argv);
  std::fputs(kUsage, mode == "--help" ? stdout : stderr);
  return mode == "--help" ? 0 : 2;
}
