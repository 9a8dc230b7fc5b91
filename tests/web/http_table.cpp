// The HTTP status table in a web page: core::Http through the browser's
// fetch, against tools/web/serve.py's /http/ answers on the page's own
// server. Each row's result arrives inside a frame, as on the desktop
// (tests/net/http_test.cpp). Where the browser decides for itself, the row
// says so: it follows redirects on its own and tells a page nothing about a
// refused or looping one, so those end as network errors.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/net/Http.h"
#include "core/render/Texture2D.h"
#include "core/scene/Component.h"

namespace {

using core::Http;
using core::HttpBody;
using core::HttpOptions;
using core::HttpStatus;

// stringToNewUTF8 allocates the copy on the program's heap, so the caller must free it, as main
// does.
EM_JS(char*, PageOrigin, (), { return stringToNewUTF8(location.origin); });
// Swaps the host name only, so scheme and port stay the same; the caller frees this string too.
EM_JS(char*, OtherOrigin, (), {
  // The same server under another name: another origin, for CORS.
  var u = new URL(location.href);
  u.hostname = u.hostname === "127.0.0.1" ? "localhost" : "127.0.0.1";
  return stringToNewUTF8(u.origin);
});
// The checks finish in later frames, long after main could return a status, so the outcome goes
// out as this console line.
EM_JS(void, Ended, (int status), { console.log("makeover: ended with status " + status); });

struct Row {
  std::string what;
  std::string url;
  HttpBody kind;
  HttpOptions options;
  HttpStatus expected;
  // A negative code accepts whatever response code arrives.
  long code;
  // Empty in the table literal and filled by main before the loop starts; Frame dereferences it
  // without a check.
  std::shared_ptr<core::HttpRequest> request;
};

class Owner : public core::Component {};

// Members are destroyed in reverse order, so the engine outlives the requests and the owner.
struct Table {
  core::Engine engine;
  std::vector<Row> rows;
  std::unique_ptr<Owner> gone = std::make_unique<Owner>();
  bool goneHeard = false;
  int frames = 0;
};

// The browser loop calls Frame without arguments, so the table is reached through this pointer,
// which main sets before starting any request.
Table* g_table = nullptr;

HttpOptions Capped(size_t bytes) {
  HttpOptions o;
  o.maxBodyBytes = bytes;
  return o;
}

// One second in total, so the stalled row ends in a timeout instead of waiting for its answer.
HttpOptions Quick() {
  HttpOptions o;
  o.totalTimeoutMs = 1000;
  return o;
}

void Frame() {
  Table& t = *g_table;
  // Runs before the Done checks because results are delivered inside a frame.
  t.engine.Frame();
  ++t.frames;
  bool done = true;
  for (auto& r : t.rows) done = done && r.request->Done();
  // Gives up after 1800 frames, about 30 seconds at 60 frames per second; rows still unfinished
  // are then judged as they stand.
  if (!done && t.frames < 60 * 30) return;
  // Stops further calls, so the table is reported once.
  emscripten_cancel_main_loop();
  int failed = 0;
  for (auto& r : t.rows) {
    bool ok = r.request->Status() == r.expected && (r.code < 0 || r.request->ResponseCode() == r.code);
    // A picture row expecting Ok must also have produced a texture; the text-as-picture row
    // expects NotPicture and skips this.
    if (r.expected == HttpStatus::Ok && r.kind == HttpBody::Picture) ok = ok && r.request->Texture();
    failed += ok ? 0 : 1;
    // The temporary strings behind these c_str() calls live until the whole printf call ends.
    std::printf("http-table: %-34s %-14s code %3ld  %s%s%s\n", r.what.c_str(),
                std::string(core::HttpStatusName(r.request->Status())).c_str(), r.request->ResponseCode(),
                ok ? "ok" : "FAILED, expected ", ok ? "" : std::string(core::HttpStatusName(r.expected)).c_str(),
                ok ? "" : (" (" + r.request->Error() + ")").c_str());
  }
  // Counts as a failure of its own, although this request has no row.
  if (t.goneHeard) {
    std::printf("http-table: a request whose owner is gone was reported\n");
    ++failed;
  }
  std::printf("http-table: %zu rows, %d failed\n", t.rows.size(), failed);
  // Flushes the rows before the closing status line is logged.
  std::fflush(stdout);
  Ended(failed ? 1 : 0);
}

}  // namespace

int main() {
  // Static because set_main_loop below unwinds main's stack while Frame goes on using the table.
  static Table table;
  g_table = &table;
  char* origin = PageOrigin();
  char* other = OtherOrigin();
  std::string base = std::string(origin) + "/http/";
  std::string cross = std::string(other) + "/http/";
  // Both origins have been copied into base and cross by now.
  std::free(origin);
  std::free(other);
  const long any = -1;
  table.rows = {
      {"text", base + "text", HttpBody::Text, {}, HttpStatus::Ok, 200, nullptr},
      {"picture", base + "picture", HttpBody::Picture, {}, HttpStatus::Ok, 200, nullptr},
      {"404", base + "status/404", HttpBody::Text, {}, HttpStatus::HttpError, 404, nullptr},
      {"500", base + "status/500", HttpBody::Text, {}, HttpStatus::HttpError, 500, nullptr},
      {"announced length past the cap", base + "big", HttpBody::Text, Capped(64 * 1024), HttpStatus::TooLarge, any,
       nullptr},
      {"past the default text cap", base + "big", HttpBody::Text, {}, HttpStatus::TooLarge, any, nullptr},
      {"no length, past the cap", base + "endless", HttpBody::Text, Capped(64 * 1024), HttpStatus::TooLarge, any,
       nullptr},
      {"text as a picture", base + "text", HttpBody::Picture, {}, HttpStatus::NotPicture, 200, nullptr},
      {"redirect (followed)", base + "redirect", HttpBody::Text, {}, HttpStatus::Ok, 200, nullptr},
      {"redirect loop", base + "loop", HttpBody::Text, {}, HttpStatus::NetworkError, 0, nullptr},
      {"redirect to file:", base + "to-file", HttpBody::Text, {}, HttpStatus::NetworkError, 0, nullptr},
      {"stalled server", base + "slow?s=4", HttpBody::Text, Quick(), HttpStatus::Timeout, any, nullptr},
      {"other origin with CORS", cross + "text", HttpBody::Text, {}, HttpStatus::Ok, 200, nullptr},
      {"other origin without CORS", cross + "nocors", HttpBody::Text, {}, HttpStatus::NetworkError, 0, nullptr},
      {"file: address", "file:///etc/passwd", HttpBody::Text, {}, HttpStatus::Refused, 0, nullptr},
      {"javascript: address", "javascript:alert(1)", HttpBody::Text, {}, HttpStatus::Refused, 0, nullptr},
  };
  // Starts all rows at once, so they share the frame limit rather than each having its own.
  for (auto& r : table.rows) r.request = Http::Get(r.url, r.kind, r.options);
  // A slow request whose owner goes away at once: cancelled, never heard of.
  Http::Get(base + "slow?s=1", HttpBody::Text, *table.gone, [](core::HttpRequest&) { g_table->goneHeard = true; });
  // The owner must exist when Get takes it by reference, and it goes before the first frame, so a
  // correct run leaves goneHeard false.
  table.gone.reset();
  // A rate of 0 follows the browser's animation frames; the final 1 simulates an endless loop, so
  // control does not come back to the return.
  emscripten_set_main_loop(&Frame, 0, 1);
  return 0;
}
