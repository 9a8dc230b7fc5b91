#pragma once
// Inside the Http system: one transfer and the transport that moves it. The
// Http system decides who still wants a transfer and hands results back once
// a frame; a transport only starts, moves and stops transfers and says how
// each one ended (Transfer::Finish).
#include <cstddef>
#include <memory>
#include <string>

#include "core/net/Http.h"

namespace core {

struct Http::Transfer {
  std::shared_ptr<HttpRequest> held;   // callback and send forms
  std::weak_ptr<HttpRequest> watched;  // polled form
  std::weak_ptr<const bool> owner;
  bool hasOwner = false;
  Done done;
  std::string url;
  HttpBody kind = HttpBody::Text;
  size_t cap = 0;
  int maxSide = 0;
  std::string body;
  long code = 0;
  void* handle = nullptr;  // the transport's own state while it runs
  // Set once the transfer has ended (refused addresses end before they begin).
  bool finished = false;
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
  // Adds body bytes; false (and nothing added) once the body would pass the
  // cap, announced or not.
  bool Append(const char* data, size_t n) {
    if (n > cap || body.size() > cap - n) return false;
    body.append(data, n);
    return true;
  }
  void Finish(HttpStatus how, std::string why) {
    finished = true;
    status = how;
    error = std::move(why);
  }
  std::string TooLargeText() const { return "body larger than " + std::to_string(cap) + " bytes"; }
};

class Http::Transport {
 public:
  virtual ~Transport() = default;
  // The platform's transport; null when it cannot run (downloads are off).
  static std::unique_ptr<Transport> Create();
  // Starts `t` (its url checked already); false with `why` when it cannot.
  virtual bool Begin(Transfer& t, const HttpOptions& options, std::string& why) = 0;
  // Stops `t` if it still runs and forgets it; nothing about it arrives later.
  virtual void End(Transfer& t) = 0;
  // Moves the running transfers, once a frame; ended ones are Finished.
  virtual void Poll() = 0;
};

}  // namespace core
