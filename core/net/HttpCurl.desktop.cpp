// Http's transport on the desktop: curl's multi interface, moved once a frame
// on the main thread.
#include <curl/curl.h>

#include <algorithm>

#include "core/net/HttpTransport.h"
#include "core/util/Log.h"

namespace core {
namespace {

struct CurlTransfer {
  CURL* easy = nullptr;
  Http::Transfer* owner = nullptr;
  bool overCap = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

class CurlTransport final : public Http::Transport {
 public:
  explicit CurlTransport(CURLM* multi) : multi_(multi) {
    // Like a browser: a few connections per server, the rest wait their turn.
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
  }
  ~CurlTransport() override { curl_multi_cleanup(multi_); }

  bool Begin(Http::Transfer& t, const HttpOptions& options, std::string& why) override {
    CURL* easy = curl_easy_init();
    if (!easy) {
      why = "curl_easy_init failed";
      return false;
    }
    auto* c = new CurlTransfer{easy, &t};
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(0L, options.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, options.totalTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "makeover/1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, c);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, c->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, c);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      curl_easy_cleanup(easy);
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
    curl_multi_remove_handle(multi_, c->easy);
    curl_easy_cleanup(c->easy);
    delete c;
    t.handle = nullptr;
  }

  void Poll() override {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CurlTransfer* c = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&c));
      if (!c) continue;
      Http::Transfer& t = *c->owner;
      CURLcode rc = msg->data.result;
      curl_easy_getinfo(c->easy, CURLINFO_RESPONSE_CODE, &t.code);
      std::string curlText = c->errorBuffer[0] ? c->errorBuffer : curl_easy_strerror(rc);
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

  CURLM* multi_;
};

std::unique_ptr<Http::Transport> Http::Transport::Create() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ok) {
    Log::Error("http: curl_global_init failed");
    return nullptr;
  }
  CURLM* multi = curl_multi_init();
  if (!multi) {
    Log::Error("http: curl_multi_init failed");
    return nullptr;
  }
  return std::make_unique<CurlTransport>(multi);
}

}  // namespace core
