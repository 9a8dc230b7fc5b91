#include "core/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "core/render/Texture2D.h"
#include "core/util/Log.h"

namespace core {
namespace {

constexpr size_t kDefaultTextCap = 256 * 1024;
constexpr size_t kDefaultPictureCap = 4 * 1024 * 1024;
constexpr size_t kMaxUrlLength = 2048;

void GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ok) Log::Error("http: curl_global_init failed");
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Addresses in log lines: short, and nothing that breaks the line.
std::string ForLog(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
  if (url.size() > 200) out += "...";
  return out;
}

}  // namespace

std::string_view HttpStatusName(HttpStatus s) {
  switch (s) {
    case HttpStatus::Pending: return "pending";
    case HttpStatus::Ok: return "ok";
    case HttpStatus::HttpError: return "http error";
    case HttpStatus::NetworkError: return "network error";
    case HttpStatus::Timeout: return "timeout";
    case HttpStatus::TooLarge: return "too large";
    case HttpStatus::NotPicture: return "not a picture";
    case HttpStatus::Refused: return "refused";
    case HttpStatus::Cancelled: return "cancelled";
  }
  return "?";
}

struct Http::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpRequest> held;   // callback and send forms
  std::weak_ptr<HttpRequest> watched;  // polled form
  std::weak_ptr<const bool> owner;
  bool hasOwner = false;
  Done done;
  HttpBody kind = HttpBody::Text;
  size_t cap = 0;
  int maxSide = 0;
  bool overCap = false;
  std::string body;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Set for transfers that ended before they began (refused addresses).
  bool finishedEarly = false;
  HttpStatus status = HttpStatus::Pending;
  std::string error;

  std::shared_ptr<HttpRequest> Request() const { return held ? held : watched.lock(); }
  bool Wanted() const {
    if (hasOwner) {
      auto life = owner.lock();
      return life && *life;
    }
    if (held) return true;
    return !watched.expired();
  }
};

size_t Http::WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // A body without a Content-Length (or with a false one) is capped here.
  if (n > t->cap || t->body.size() > t->cap - n) {
    t->overCap = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t->body.append(data, n);
  return n;
}

Http::Http() {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) {
    Log::Error("http: curl_multi_init failed; downloads are off");
    return;
  }
  // Like a browser: a few connections per server, the rest wait their turn.
  curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
}

Http::~Http() {
  Shutdown();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

Http& Http::Instance() {
  Engine& e = Engine::Get();
  if (Http* h = e.GetSystem<Http>()) return *h;
  return *e.AddSystem<Http>();
}

bool Http::AcceptableUrl(std::string_view url) {
  if (url.size() > kMaxUrlLength) return false;
  size_t schemeEnd;
  if (StartsWithNoCase(url, "http://")) schemeEnd = 7;
  else if (StartsWithNoCase(url, "https://")) schemeEnd = 8;
  else return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  // A host must follow the scheme.
  if (schemeEnd >= url.size()) return false;
  char first = url[schemeEnd];
  return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, HttpBody kind, const HttpOptions& options) {
  if (!Engine::Exists()) {
    auto r = std::make_shared<HttpRequest>(std::move(url), kind);
    r->status_ = HttpStatus::Cancelled;
    r->error_ = "no engine runs";
    Log::Error("http: no engine runs; " + ForLog(r->url_) + " not fetched");
    return r;
  }
  return Instance().Start(std::move(url), kind, options, false, {}, false, nullptr);
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, HttpBody kind, const Trackable& owner, Done done,
                                       const HttpOptions& options) {
  if (!Engine::Exists()) return Get(std::move(url), kind, options);
  return Instance().Start(std::move(url), kind, options, true, owner.LifeToken(), true, std::move(done));
}

void Http::Send(std::string url, const HttpOptions& options) {
  if (!Engine::Exists()) {
    Log::Error("http: no engine runs; " + ForLog(url) + " not sent");
    return;
  }
  Instance().Start(std::move(url), HttpBody::Text, options, true, {}, false, nullptr);
}

std::shared_ptr<HttpRequest> Http::Start(std::string url, HttpBody kind, const HttpOptions& options,
                                         bool holdRequest, std::weak_ptr<const bool> owner, bool hasOwner,
                                         Done done) {
  auto request = std::make_shared<HttpRequest>(std::move(url), kind);
  auto t = std::make_unique<Transfer>();
  t->kind = kind;
  t->cap = options.maxBodyBytes ? options.maxBodyBytes : (kind == HttpBody::Picture ? kDefaultPictureCap
                                                                                     : kDefaultTextCap);
  t->maxSide = std::max(1, options.maxPictureSide);
  t->owner = std::move(owner);
  t->hasOwner = hasOwner;
  t->done = std::move(done);
  if (holdRequest) t->held = request;
  else t->watched = request;

  auto refuse = [&](HttpStatus status, std::string why) -> std::shared_ptr<HttpRequest> {
    Log::Warning("http: " + ForLog(request->url_) + ": " + why);
    if (!holdRequest) {
      request->status_ = status;
      request->error_ = std::move(why);
      return request;
    }
    // Callbacks never run inside the call that asked; the next frame reports.
    t->finishedEarly = true;
    t->status = status;
    t->error = std::move(why);
    transfers_.push_back(std::move(t));
    return request;
  };

  if (!AcceptableUrl(request->url_)) return refuse(HttpStatus::Refused, "only http and https addresses are fetched");
  if (!multi_) return refuse(HttpStatus::NetworkError, "downloads are off");

  CURL* easy = curl_easy_init();
  if (!easy) return refuse(HttpStatus::NetworkError, "curl_easy_init failed");
  t->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(0L, options.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, options.totalTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "makeover/1");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    t->easy = nullptr;
    return refuse(HttpStatus::NetworkError, "curl_multi_add_handle failed");
  }
  transfers_.push_back(std::move(t));
  return request;
}

void Http::Remove(Transfer& t) {
  if (!t.easy) return;
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

void Http::Finish(Transfer& t, HttpStatus status, std::string error) {
  t.finishedEarly = true;
  t.status = status;
  t.error = std::move(error);
}

size_t Http::InFlight() const {
  return static_cast<size_t>(
      std::count_if(transfers_.begin(), transfers_.end(), [](const auto& t) { return !t->finishedEarly; }));
}

double Http::SecondsUntilDue() const {
  return transfers_.empty() ? std::numeric_limits<double>::infinity() : 0;
}

void Http::Update() {
  if (transfers_.empty() || updating_) return;
  updating_ = true;

  // Nobody waits for these any more: stop them before spending more on them.
  std::erase_if(transfers_, [this](std::unique_ptr<Transfer>& t) {
    if (t->Wanted()) return false;
    Remove(*t);
    return true;
  });

  if (multi_ && !transfers_.empty()) {
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (!t) continue;
      CURLcode rc = msg->data.result;
      long code = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
      if (auto r = t->Request()) r->code_ = code;
      std::string curlText = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(rc);
      if (rc == CURLE_OK) {
        if (code >= 400) Finish(*t, HttpStatus::HttpError, "HTTP " + std::to_string(code));
        else Finish(*t, HttpStatus::Ok, "");
      } else if ((rc == CURLE_WRITE_ERROR && t->overCap) || rc == CURLE_FILESIZE_EXCEEDED) {
        Finish(*t, HttpStatus::TooLarge, "body larger than " + std::to_string(t->cap) + " bytes");
      } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        Finish(*t, HttpStatus::Timeout, "timed out: " + curlText);
      } else if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
        Finish(*t, HttpStatus::Refused, "refused: " + curlText);
      } else {
        Finish(*t, HttpStatus::NetworkError, curlText);
      }
      Remove(*t);
    }
  }

  // Take the finished ones out first: callbacks may start new requests.
  std::vector<std::unique_ptr<Transfer>> finished;
  for (auto& t : transfers_)
    if (t->finishedEarly) finished.push_back(std::move(t));
  std::erase(transfers_, nullptr);
  updating_ = false;

  for (auto& t : finished) {
    std::shared_ptr<HttpRequest> r = t->Request();
    if (!r || !t->Wanted()) continue;
    r->status_ = t->status;
    r->error_ = t->error;
    if (t->status == HttpStatus::Ok && t->kind == HttpBody::Picture) {
      std::string why;
      r->texture_ = DecodePicture(reinterpret_cast<const uint8_t*>(t->body.data()), t->body.size(), t->maxSide, why);
      if (!r->texture_) {
        r->status_ = HttpStatus::NotPicture;
        r->error_ = why;
      } else {
        r->texture_->name = r->url_;
      }
    } else if (t->kind == HttpBody::Text) {
      r->body_ = std::move(t->body);
    }
    if (r->status_ != HttpStatus::Ok && t->held && !t->done)  // sent and forgotten
      Log::Debug("http: " + ForLog(r->url_) + ": " + r->error_);
    if (t->done) {
      Done done = std::move(t->done);
      done(*r);
    }
  }
}

void Http::Shutdown() {
  for (auto& t : transfers_) Remove(*t);
  transfers_.clear();
}

}  // namespace core
