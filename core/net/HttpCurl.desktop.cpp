// Http's transport on the desktop: curl's multi interface, moved once a frame
// on the main thread. libcurl is loaded when the first download starts: it
// and what it pulls in (TLS, LDAP, SSH, ...) are a few megabytes of a run
// that may never download anything, and dozens of libraries to map at start.
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>

#include "core/net/HttpTransport.h"
#include "core/util/Log.h"

namespace core {
namespace {

// The calls this transport makes (curl_NAME), listed once: the table below
// and its lookup as the library loads both come from this list.
#define MAKEOVER_CURL_CALLS(X)                                                                                 \
  X(global_init)                                                                                               \
  X(multi_init) X(multi_setopt) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform)   \
  X(multi_info_read)                                                                                           \
  X(easy_init) X(easy_setopt) X(easy_getinfo) X(easy_cleanup) X(easy_strerror)

struct Curl {
#define MAKEOVER_CURL_FIELD(name) decltype(&::curl_##name) name = nullptr;
  MAKEOVER_CURL_CALLS(MAKEOVER_CURL_FIELD)
#undef MAKEOVER_CURL_FIELD
};

template <typename F>
bool Find(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  if (!out) Log::Error(std::string("http: libcurl lacks ") + name + ", a call this game makes");
  return out != nullptr;
}

// Loaded and initialised once for the process (never unloaded: curl's
// global state lives as long as the program); null when it cannot be.
const Curl* LoadCurl() {
  static const Curl* loaded = [] () -> const Curl* {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      Log::Error(std::string("http: cannot load libcurl: ") + (why ? why : "unknown"));
      return nullptr;
    }
    static Curl c;
    bool all = true;
#define MAKEOVER_CURL_FIND(name) all = Find(lib, "curl_" #name, c.name) && all;
    MAKEOVER_CURL_CALLS(MAKEOVER_CURL_FIND)
#undef MAKEOVER_CURL_FIND
    if (!all) return nullptr;
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      Log::Error("http: curl_global_init failed");
      return nullptr;
    }
    return &c;
  }();
  return loaded;
}
#undef MAKEOVER_CURL_CALLS

struct CurlTransfer {
  CURL* easy = nullptr;
  Http::Transfer* owner = nullptr;
  bool overCap = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

class CurlTransport final : public Http::Transport {
 public:
  CurlTransport(const Curl& curl, CURLM* multi) : curl_(curl), multi_(multi) {
    // Like a browser: a few connections per server, the rest wait their turn.
    curl_.multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
  }
  ~CurlTransport() override { curl_.multi_cleanup(multi_); }

  bool Begin(Http::Transfer& t, const HttpOptions& options, std::string& why) override {
    CURL* easy = curl_.easy_init();
    if (!easy) {
      why = "curl_easy_init failed";
      return false;
    }
    auto* c = new CurlTransfer{easy, &t};
    curl_.easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_.easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(0L, options.maxRedirects));
    curl_.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
    curl_.easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, options.totalTimeoutMs));
    curl_.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    curl_.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_.easy_setopt(easy, CURLOPT_USERAGENT, "makeover/1");
    curl_.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_.easy_setopt(easy, CURLOPT_WRITEDATA, c);
    curl_.easy_setopt(easy, CURLOPT_ERRORBUFFER, c->errorBuffer);
    curl_.easy_setopt(easy, CURLOPT_PRIVATE, c);
    if (curl_.multi_add_handle(multi_, easy) != CURLM_OK) {
      curl_.easy_cleanup(easy);
      delete c;
      why = "curl_multi_add_handle failed";
      return false;
    }
    t.handle = c;
    return true;
  }

  void End(Http::Transfer& t) override {
    auto* c = static_cast<CurlTransfer*>(t.handle);
    if (!c) return;
    curl_.multi_remove_handle(multi_, c->easy);
    curl_.easy_cleanup(c->easy);
    delete c;
    t.handle = nullptr;
  }

  void Poll() override {
    int running = 0;
    curl_.multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_.multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CurlTransfer* c = nullptr;
      curl_.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&c));
      if (!c) continue;
      Http::Transfer& t = *c->owner;
      CURLcode rc = msg->data.result;
      curl_.easy_getinfo(c->easy, CURLINFO_RESPONSE_CODE, &t.code);
      std::string curlText = c->errorBuffer[0] ? c->errorBuffer : curl_.easy_strerror(rc);
      if (rc == CURLE_OK) {
        if (t.code >= 400) t.Finish(HttpStatus::HttpError, "HTTP " + std::to_string(t.code));
        else t.Finish(HttpStatus::Ok, "");
      } else if ((rc == CURLE_WRITE_ERROR && c->overCap) || rc == CURLE_FILESIZE_EXCEEDED) {
        t.Finish(HttpStatus::TooLarge, t.TooLargeText());
      } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        t.Finish(HttpStatus::Timeout, "timed out: " + curlText);
      } else if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
        t.Finish(HttpStatus::Refused, "refused: " + curlText);
      } else {
        t.Finish(HttpStatus::NetworkError, curlText);
      }
    }
  }

 private:
  static size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* c = static_cast<CurlTransfer*>(user);
    size_t n = size * count;
    // A body without a Content-Length (or with a false one) is capped here.
    if (!c->owner->Append(data, n)) {
      c->overCap = true;
      return CURL_WRITEFUNC_ERROR;
    }
    return n;
  }

  const Curl& curl_;
  CURLM* multi_;
};

std::unique_ptr<Http::Transport> Http::Transport::Create() {
  const Curl* curl = LoadCurl();
  if (!curl) return nullptr;
  CURLM* multi = curl->multi_init();
  if (!multi) {
    Log::Error("http: curl_multi_init failed");
    return nullptr;
  }
  return std::make_unique<CurlTransport>(*curl, multi);
}

}  // namespace core
