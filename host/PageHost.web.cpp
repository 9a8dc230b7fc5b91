/*
 * Connects the game to a host object living in the page's JavaScript. Commands go out through
 * PageHost::Call and CallStatic into the EM_JS functions, which catch what the page throws.
 * Answers come back through TakePageHostLine to the installed PageHost, which checks their length
 * and passes them to TakeHostLine. The installed_ pointer links the two directions, so lines
 * arriving while no host is installed are dropped.
 */
#include "host/PageHost.h"

#include <emscripten.h>

#include <string>
#include <utility>
#include <vector>

#include "host/LineHost.h"

namespace host {
namespace {

// app/web/page.js keeps the page's host object as Module.pageHost; a host
// that throws is logged and the game goes on.
EM_JS(int, makeover_page_has_host, (), { return Module.pageHost ? 1 : 0; });

EM_JS(void, makeover_page_host_call, (const char* command, const char* text, int textBytes), {
  try {
    Module.pageHost.call(UTF8ToString(command), UTF8ToString(text, textBytes));
  } catch (e) {
    console.error("makeover: the page's host failed on " + UTF8ToString(command) + ": " + e);
  }
});

// Gives 0 when the page has no callStatic, when it throws or when it returns a falsy value, so the
// caller sees one kind of failure.
EM_JS(int, makeover_page_host_static, (const char* cls, const char* method, const char* text, int textBytes), {
  var host = Module.pageHost;
  if (typeof host.callStatic !== 'function') return 0;
  try {
    return host.callStatic(UTF8ToString(cls), UTF8ToString(method), UTF8ToString(text, textBytes)) ? 1 : 0;
  } catch (e) {
    console.error("makeover: the page's host failed on " + UTF8ToString(cls) + "." + UTF8ToString(method) + ": " + e);
    return 0;
  }
});

// A throw is swallowed because this is already the path that reports errors.
EM_JS(void, makeover_page_host_error, (const char* why), {
  var host = Module.pageHost;
  if (host && typeof host.error === 'function') {
    try { host.error(UTF8ToString(why)); } catch (e) {}
  }
});

// The host is ready for answers: the page sends those that came early.
EM_JS(void, makeover_page_host_ready, (), {
  if (Module.pageHostReady) Module.pageHostReady();
});

void TellPage(const std::string& why) { makeover_page_host_error(why.c_str()); }

class PageHost : public HostApp {
 public:
  explicit PageHost(std::function<void()> quit) : quit_(std::move(quit)) {}
  // The pointer does not own the host, so it must be cleared before the object goes away.
  ~PageHost() override { installed_ = nullptr; }

  void Call(std::string_view command, std::string_view text) override {
    // A string_view need not end in a zero byte, and the JavaScript side reads the command up to
    // one, hence the copies.
    std::string name(command), body(text);
    makeover_page_host_call(name.c_str(), body.data(), static_cast<int>(body.size()));
  }

  // As over lines: the host's helper classes take one text at most.
  bool CallStatic(std::string_view className, std::string_view method,
                  const std::vector<std::string>& args) override {
    if (args.size() > 1) return false;
    std::string cls(className), name(method), body = args.empty() ? "" : args[0];
    return makeover_page_host_static(cls.c_str(), name.c_str(), body.data(), static_cast<int>(body.size())) != 0;
  }

  void Take(std::string_view line) {
    ++lines_;
    if (line.size() > kMaxLine) {
      ReportHostLine(lines_, "longer than " + std::to_string(kMaxLine) + " bytes, dropped", TellPage);
      return;
    }
    TakeHostLine(line, lines_, TellPage, TellPage, quit_);
  }

  static PageHost* installed_;

 private:
  std::function<void()> quit_;
  size_t lines_ = 0;
};

PageHost* PageHost::installed_ = nullptr;

}  // namespace

std::unique_ptr<HostApp> PageHostFromPage(std::function<void()> quit) {
  if (!makeover_page_has_host()) return nullptr;
  auto host = std::make_unique<PageHost>(std::move(quit));
  PageHost::installed_ = host.get();
  // Must follow the assignment of installed_, since early answers the page sends now would
  // otherwise be dropped.
  makeover_page_host_ready();
  return host;
}

void TakePageHostLine(std::string_view line) {
  if (PageHost::installed_) PageHost::installed_->Take(line);
}

}  // namespace host
