// Http's transport in a web page: the browser's own requests through
// emscripten_fetch. Its callbacks arrive between frames; they only record how
// a transfer ended, and the Http system hands that on at its next update.
//
// The browser follows redirects by itself (http and https only, its own
// limit) and applies CORS: a server on another origin must allow the page's.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>

#include "core/net/HttpTransport.h"

namespace core {
namespace {

// emscripten_fetch_close does not stop a running request, and the request's
// handlers would later write into the freed fetch: unhook and stop it first.
EM_JS(void, makeover_fetch_abort, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (!xhr) return;
  xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
  xhr.abort();
});

using Clock = std::chrono::steady_clock;

struct FetchTransfer {
  emscripten_fetch_t* fetch = nullptr;
  Http::Transfer* owner = nullptr;
  Clock::time_point deadline;
};

void Close(FetchTransfer& f) {
  if (!f.fetch) return;
  f.fetch->userData = nullptr;  // closing a running fetch calls its error handler
  // Whatever its state says: the last progress event comes after the state
  // is "done" and before the load event, so a fetch closed there would
  // still get its load event, into freed memory.
  makeover_fetch_abort(f.fetch->id);
  emscripten_fetch_close(f.fetch);
  f.fetch = nullptr;
}

FetchTransfer* Of(emscripten_fetch_t* fetch) { return static_cast<FetchTransfer*>(fetch->userData); }

// The body the fetch holds, within the cap.
bool TakeBody(FetchTransfer& f) {
  f.owner->body.clear();
  return f.owner->Append(f.fetch->data, static_cast<size_t>(f.fetch->numBytes));
}

void OnSuccess(emscripten_fetch_t* fetch) {
  FetchTransfer* f = Of(fetch);
  if (!f || f->owner->finished) return;
  Http::Transfer& t = *f->owner;
  t.code = fetch->status;
  if (!TakeBody(*f)) t.Finish(HttpStatus::TooLarge, t.TooLargeText());
  else t.Finish(HttpStatus::Ok, "");
  Close(*f);
}

void OnError(emscripten_fetch_t* fetch) {
  FetchTransfer* f = Of(fetch);
  if (!f || f->owner->finished) return;
  Http::Transfer& t = *f->owner;
  t.code = fetch->status;
  if (fetch->status >= 400) {
    // The error page's text is kept like natively, up to the cap.
    TakeBody(*f);
    t.Finish(HttpStatus::HttpError, "HTTP " + std::to_string(fetch->status));
  } else if (Clock::now() >= f->deadline) {
    t.Finish(HttpStatus::Timeout, "timed out");
  } else {
    // The browser does not say more: no connection, or a server on another
    // origin that does not allow this page (CORS).
    t.code = 0;
    t.Finish(HttpStatus::NetworkError, "no answer (network, or the server does not allow this page)");
  }
  Close(*f);
}

void OnProgress(emscripten_fetch_t* fetch) {
  FetchTransfer* f = Of(fetch);
  if (!f || f->owner->finished) return;
  Http::Transfer& t = *f->owner;
  // Announced or arriving: past the cap, the rest is never read.
  if (fetch->totalBytes > t.cap || fetch->dataOffset > t.cap) {
    t.code = fetch->status;
    t.Finish(HttpStatus::TooLarge, t.TooLargeText());
    Close(*f);
  }
}

}  // namespace

class FetchTransport final : public Http::Transport {
 public:
  bool Begin(Http::Transfer& t, const HttpOptions& options, std::string& why) override {
    auto* f = new FetchTransfer;
    f->owner = &t;
    long total = std::max(1L, options.totalTimeoutMs);
    f->deadline = Clock::now() + std::chrono::milliseconds(total);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(total);
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    attr.onprogress = &OnProgress;
    attr.userData = f;
    t.handle = f;
    f->fetch = emscripten_fetch(&attr, t.url.c_str());
    if (!f->fetch) {
      delete f;
      t.handle = nullptr;
      why = "the browser refused the request";
      return false;
    }
    return true;
  }

  void End(Http::Transfer& t) override {
    auto* f = static_cast<FetchTransfer*>(t.handle);
    if (!f) return;
    Close(*f);
    delete f;
    t.handle = nullptr;
  }

  void Poll() override {
    // Nothing to move: the browser runs the requests, its handlers record how
    // they end, and its timeout is the total time.
  }
};

std::unique_ptr<Http::Transport> Http::Transport::Create() { return std::make_unique<FetchTransport>(); }

}  // namespace core
