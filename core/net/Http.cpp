/*
 * Runs HTTP downloads as a list of transfers that a transport carries and the engine's frame
 * drives. Get and Send lead to Start, which checks the address, fills in a Transfer and hands it
 * to the transport. Update drops transfers nobody wants, polls the transport, takes the finished
 * ones out of the list and only then copies each outcome into its HttpRequest and runs the
 * callback. The transport may be null, in which case requests fail but the system still works
 * through its list.
 */
#include "core/net/Http.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/net/HttpTransport.h"
#include "core/render/Texture2D.h"
#include "core/util/Log.h"

namespace core {
namespace {

constexpr size_t kDefaultTextCap = 256 * 1024;
constexpr size_t kDefaultPictureCap = 4 * 1024 * 1024;
constexpr size_t kMaxUrlLength = 2048;

// Only s is lowered, so prefix has to be given in lower case.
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
  // The cast keeps bytes from 0x80 up out of the control range where char is signed, so UTF-8 text
  // is not turned into question marks.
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

Http::Http() : transport_(Transport::Create()) {
  if (!transport_) Log::Error("http: no transport; downloads are off");
}

Http::~Http() { Shutdown(); }

// Needs a running engine; Get and Send check Engine::Exists before they come here.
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
  // Without an engine there is no frame to report in, so done is dropped uncalled and the returned
  // request is already Cancelled.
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

// hasOwner is passed beside owner because an empty weak_ptr and one whose owner died both read as
// expired. With holdRequest the transfer itself keeps the request alive; otherwise that is up to
// the caller's pointer.
std::shared_ptr<HttpRequest> Http::Start(std::string url, HttpBody kind, const HttpOptions& options,
                                         bool holdRequest, std::weak_ptr<const bool> owner, bool hasOwner,
                                         Done done) {
  auto request = std::make_shared<HttpRequest>(std::move(url), kind);
  auto t = std::make_unique<Transfer>();
  t->url = request->url_;
  t->kind = kind;
  t->cap = options.maxBodyBytes ? options.maxBodyBytes : (kind == HttpBody::Picture ? kDefaultPictureCap
                                                                                     : kDefaultTextCap);
  t->maxSide = std::max(1, options.maxPictureSide);
  t->owner = std::move(owner);
  t->hasOwner = hasOwner;
  t->done = std::move(done);
  if (holdRequest) t->held = request;
  else t->watched = request;

  // A polled caller can read the refusal at once. A held request is queued as a finished transfer
  // and stays Pending until Update reports it.
  auto refuse = [&](HttpStatus status, std::string why) -> std::shared_ptr<HttpRequest> {
    Log::Warning("http: " + ForLog(request->url_) + ": " + why);
    if (!holdRequest) {
      request->status_ = status;
      request->error_ = std::move(why);
      return request;
    }
    // Callbacks never run inside the call that asked; the next frame reports.
    t->Finish(status, std::move(why));
    transfers_.push_back(std::move(t));
    return request;
  };

  if (!AcceptableUrl(request->url_)) return refuse(HttpStatus::Refused, "only http and https addresses are fetched");
  if (!transport_) return refuse(HttpStatus::NetworkError, "downloads are off");
  // Begin sees the transfer before it joins the list; as it is held by unique_ptr, its address
  // stays the same when the vector grows.
  if (std::string why; !transport_->Begin(*t, options, why)) return refuse(HttpStatus::NetworkError, std::move(why));
  transfers_.push_back(std::move(t));
  return request;
}

size_t Http::InFlight() const {
  return static_cast<size_t>(
      std::count_if(transfers_.begin(), transfers_.end(), [](const auto& t) { return !t->finished; }));
}

// Finished transfers still waiting for their report count too, so a refusal queued by Start gets
// its frame although InFlight leaves it out.
double Http::SecondsUntilDue() const {
  return transfers_.empty() ? std::numeric_limits<double>::infinity() : 0;
}

void Http::Update() {
  if (transfers_.empty() || updating_) return;
  // Keeps a nested Update away while transfers_ is walked and edited; it is lifted before the
  // callbacks run.
  updating_ = true;

  // Nobody waits for these any more: stop them before spending more on them.
  std::erase_if(transfers_, [this](std::unique_ptr<Transfer>& t) {
    if (t->Wanted()) return false;
    if (transport_) transport_->End(*t);
    return true;
  });

  if (transport_ && !transfers_.empty()) transport_->Poll();

  // Take the finished ones out first: callbacks may start new requests.
  std::vector<std::unique_ptr<Transfer>> finished;
  for (auto& t : transfers_)
    if (t->finished) {
      // End also receives refused transfers that never got through Begin, so a transport has to
      // accept those.
      if (transport_) transport_->End(*t);
      finished.push_back(std::move(t));
    }
  // The moves left null entries behind, which InFlight and the next Update would dereference.
  std::erase(transfers_, nullptr);
  updating_ = false;

  for (auto& t : finished) {
    std::shared_ptr<HttpRequest> r = t->Request();
    // Asked again because an earlier callback in this loop may have destroyed the owner or dropped
    // the request.
    if (!r || !t->Wanted()) continue;
    r->status_ = t->status;
    r->code_ = t->code;
    r->error_ = t->error;
    if (t->status == HttpStatus::Ok && t->kind == HttpBody::Picture) {
      std::string why;
      r->texture_ = DecodePicture(reinterpret_cast<const uint8_t*>(t->body.data()), t->body.size(), t->maxSide, why);
      if (!r->texture_) {
        // The response code stays as the server gave it, so a request can show 200 and still have
        // failed.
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
      // r keeps the request alive during the call, even if the callback drops the last other
      // pointer to it.
      done(*r);
    }
  }
}

// Callbacks of the transfers dropped here do not run. The destructor comes through here again,
// which is harmless with an empty list.
void Http::Shutdown() {
  if (transport_)
    for (auto& t : transfers_) transport_->End(*t);
  transfers_.clear();
}

}  // namespace core
