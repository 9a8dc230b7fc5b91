#pragma once
// A small HTTP server on 127.0.0.1 for tests and benchmarks: routes are set
// up first, Start() binds a free port and serves from its own thread, the
// destructor releases any stalled handler and stops it. Declare it before
// the engine, so the engine (and its open connections) goes first. Also helpers to run
// engine frames while transfers go on, and PNG bytes made on the spot.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/Engine.h"
#include "core/math/Math.h"
#include "core/platform/ImageFile.h"

namespace testnet {

class LocalServer {
 public:
  LocalServer() {
    // Idle client connections must not hold up Stop() for long.
    server_.set_keep_alive_timeout(1);
    // Recorded as the request arrives, before it is answered: once the
    // client has its answer, the request is in the list (the logger runs
    // only after the answer is sent, so a test could look too early).
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(req.target);
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // A handler that holds its answer until the test ends (at most 10 s).
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 1000 && !released_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
  }
  ~LocalServer() { Stop(); }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& Routes() { return server_; }

  // A fixed answer for `path`.
  void Serve(const std::string& path, std::string body, std::string type = "text/plain", int status = 200) {
    server_.Get(path, [body = std::move(body), type = std::move(type), status](const httplib::Request&,
                                                                              httplib::Response& res) {
      res.status = status;
      res.set_content(body, type.c_str());
    });
  }

  bool Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_.is_running();
  }

  void Stop() {
    released_ = true;
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Port() const { return port_; }

  // Every request target ("/path?query") answered so far, in order.
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  size_t Count(const std::string& target) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (auto& r : requests_) n += r == target;
    return n;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::atomic<bool> released_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

// Runs frames (with a short real pause each, so transfers move) until
// `done` is true or `seconds` of real time went by. True when done.
inline bool Pump(core::Engine& engine, const std::function<bool()>& done, double seconds = 5.0) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The bytes of a w x h PNG in one colour.
inline std::string PngBytes(int w, int h, core::Color32 c = {200, 40, 90, 255}) {
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
  }
  static std::atomic<int> counter{0};
  auto file = std::filesystem::temp_directory_path() /
              ("makeover_png_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".png");
  std::string bytes;
  if (core::WritePngFile(file, rgba.data(), w, h)) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return bytes;
}

}  // namespace testnet
