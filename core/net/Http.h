#pragma once
// HTTP GET of texts and pictures. Transfers run inside the engine's frame:
// the Http system moves every transfer a step once per frame and hands
// finished ones back on the main thread, like every other callback. Nothing
// here takes a lock or blocks.
//
//   // polled: the request lives as long as someone holds the pointer
//   auto req = Http::Get(url, HttpBody::Text);
//   co_await WaitUntil{[req] { return req->Done(); }};
//
//   // callback: runs only while `owner` lives; cancelled once it is gone
//   Http::Get(url, HttpBody::Picture, *this, [this](HttpRequest& r) { ... });
//
//   // sent and forgotten (statistics pings)
//   Http::Send(url);
//
// Only http and https, for the address and for every redirect. A transfer
// ends with an error on a timeout, after too many redirects, or once its body
// grows past the cap (announced or not). TLS peers are verified.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Engine.h"
#include "core/scene/Ref.h"

namespace core {

class Texture2D;

enum class HttpBody { Text, Picture };

enum class HttpStatus {
  Pending,
  Ok,
  HttpError,     // the server answered with a status of 400 or more
  NetworkError,  // no connection, TLS failure, protocol error, redirect loop
  Timeout,
  TooLarge,      // the body passed the cap
  NotPicture,    // the body is no picture we read, or too large a one
  Refused,       // the address is not a plain http(s) address
  Cancelled,
};

std::string_view HttpStatusName(HttpStatus s);

struct HttpOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  // Bodies past this many bytes are refused; 0 picks the default of the
  // kind (texts 256 KiB, pictures 4 MiB).
  size_t maxBodyBytes = 0;
  long maxRedirects = 3;
  // Pictures wider or higher than this are refused without being decoded.
  int maxPictureSide = 2048;
};

class HttpRequest {
 public:
  HttpRequest(std::string url, HttpBody kind) : url_(std::move(url)), kind_(kind) {}

  const std::string& Url() const { return url_; }
  HttpBody Kind() const { return kind_; }
  bool Done() const { return status_ != HttpStatus::Pending; }
  bool Ok() const { return status_ == HttpStatus::Ok; }
  HttpStatus Status() const { return status_; }
  long ResponseCode() const { return code_; }
  // The body of a text request (also of a failed one, up to the cap).
  const std::string& Body() const { return body_; }
  // The decoded picture of a picture request that succeeded.
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
  // One line saying why it failed; empty when it succeeded.
  const std::string& Error() const { return error_; }

 private:
  friend class Http;
  std::string url_;
  HttpBody kind_;
  HttpStatus status_ = HttpStatus::Pending;
  long code_ = 0;
  std::string body_;
  std::shared_ptr<Texture2D> texture_;
  std::string error_;
};

class Http : public System {
 public:
  using Done = std::function<void(HttpRequest&)>;

  Http();
  ~Http() override;
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // The running engine's Http system, added on first use.
  static Http& Instance();

  // Polled form. A refused address comes back already done. The transfer is
  // dropped once nobody holds the request any more.
  static std::shared_ptr<HttpRequest> Get(std::string url, HttpBody kind = HttpBody::Text,
                                          const HttpOptions& options = {});
  // Callback form: `done` runs on the main thread, once, while `owner` is
  // alive; a transfer whose owner died is cancelled and never reported. A
  // refused address is reported at the next frame.
  static std::shared_ptr<HttpRequest> Get(std::string url, HttpBody kind, const Trackable& owner, Done done,
                                          const HttpOptions& options = {});
  // Sent and forgotten: runs to its end, nobody hears about it.
  static void Send(std::string url, const HttpOptions& options = {});

  // True for an address this layer fetches: http:// or https://, a host,
  // no spaces or control bytes, not absurdly long.
  static bool AcceptableUrl(std::string_view url);

  // Transfers not yet finished.
  size_t InFlight() const;

  void Update() override;
  void Shutdown() override;
  // Every frame while a transfer runs.
  double SecondsUntilDue() const override;

  // Defined in HttpTransport.h, for the transports only: one transfer, and
  // what moves it (curl on the desktop, the browser's fetch on the web).
  struct Transfer;
  class Transport;

 private:
  std::shared_ptr<HttpRequest> Start(std::string url, HttpBody kind, const HttpOptions& options, bool holdRequest,
                                     std::weak_ptr<const bool> owner, bool hasOwner, Done done);

  std::unique_ptr<Transport> transport_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  bool updating_ = false;
};

// Picture bytes (PNG or JPEG) into a texture, bottom row first. Null, with
// `error` set, for anything else, for a broken file, or when a side passes
// `maxSide` (checked from the header, before decoding).
std::shared_ptr<Texture2D> DecodePicture(const uint8_t* bytes, size_t size, int maxSide, std::string& error);

}  // namespace core
