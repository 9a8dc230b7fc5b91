// Servers that misbehave below HTTP: they stall after the headers, drip,
// reset or close mid-body, send garbage, broken lengths or endless headers.
// Each request ends with an error (never Ok, never a picture), within its
// timeout, while frames keep running.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Engine.h"
#include "core/net/Http.h"
#include "core/platform/ImageFile.h"
#include "core/util/Log.h"
#include "support/TestEngine.h"

namespace {

using core::Http;
using core::HttpBody;
using core::HttpOptions;
using core::HttpStatus;
using Clock = std::chrono::steady_clock;

// A TCP server on 127.0.0.1 that reads one request and then does what the
// request's path names, byte by byte, without any HTTP library.
class RawServer {
 public:
  using Behaviour = std::function<void(int fd, const std::atomic<bool>& stop)>;

  // Port 0 in the zeroed address makes the kernel pick a free port, so parallel test runs do not
  // collide. If bind or listen fails, the constructor returns early with port_ still 0 and no
  // thread started, which the test checks through Port().
  explicit RawServer(std::map<std::string, Behaviour> routes) : routes_(std::move(routes)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 16) != 0) return;
    // The chosen port is known only after bind, so it is read back here, before the accept thread
    // starts.
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawServer() {
    // The order matters: the accept thread is joined first because it is the one that appends to
    // handlers_; only then can the vector be walked. The listening socket is closed last, when no
    // thread polls it.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (auto& t : handlers_) t.join();
    ::close(listen_);
  }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Sleeps in small steps so the server can stop.
  static void Wait(const std::atomic<bool>& stop, int ms) {
    // Time is counted in whole 10 ms steps, so 20 gives two sleeps and anything under 10 returns
    // at once. Once stop is set, at most one step is still slept.
    for (int i = 0; i < ms / 10 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // MSG_NOSIGNAL matters because clients here time out and hang up: a write to such a socket then
  // fails with an error instead of raising SIGPIPE, which would end the whole test process.
  static void Send(int fd, const std::string& bytes) { (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Closes with a TCP reset instead of a clean end.
  static void Reset(int fd) {
    // Linger on with zero seconds only arms the socket. The reset goes out when the connection's
    // handler closes fd after the behaviour returns, and bytes not yet sent may be dropped with
    // it.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      // The 20 ms limit lets the loop notice stop_ even when nobody connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // Each connection gets its own thread, so a route that stalls for seconds does not keep the
      // others from being accepted. The threads share routes_, which is not changed after
      // construction.
      handlers_.emplace_back([this, fd] {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
          pollfd q{fd, POLLIN, 0};
          if (::poll(&q, 1, 20) <= 0) continue;
          ssize_t n = ::recv(fd, buf, sizeof buf, 0);
          if (n <= 0) break;
          request.append(buf, static_cast<size_t>(n));
        }
        // For "GET /drip HTTP/1.1" the spaces are at 3 and 9, so the path is the 5 characters from
        // 4 on. Without a space the path is empty, and a path with no route is closed unanswered.
        size_t sp = request.find(' '), sp2 = request.find(' ', sp + 1);
        std::string path = sp == std::string::npos ? "" : request.substr(sp + 1, sp2 - sp - 1);
        if (auto it = routes_.find(path); it != routes_.end()) it->second(fd, stop_);
        ::close(fd);
      });
    }
  }

  std::map<std::string, Behaviour> routes_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::thread> handlers_;
};

// Returns an empty string if the picture cannot be written; the size check in the test catches
// that. The process id in the file name keeps parallel runs apart.
std::string PngBytes() {
  std::vector<unsigned char> px(64 * 64 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 31 % 251);
  auto file = std::filesystem::temp_directory_path() / ("fault_http_" + std::to_string(::getpid()) + ".png");
  std::string bytes;
  if (core::WritePngFile(file, px.data(), 64, 64)) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(file);
  return bytes;
}

// Each header line in extra must bring its own line end, since the closing header and the blank
// line follow directly.
std::string Headers(const std::string& type, const std::string& extra) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\n" + extra + "Connection: close\r\n\r\n";
}

TEST(HttpFault, MisbehavingServersEndEachRequestWithAnErrorWhileFramesGoOn) {
  const std::string png = PngBytes();
  ASSERT_GT(png.size(), 200u);
  using S = RawServer;
  RawServer server({
      {"/stall-after-headers", [](int fd, auto& stop) {
         S::Send(fd, Headers("text/plain", "Content-Length: 100\r\n") + "only ten b");
         // Holds the connection open far longer than the client's 800 ms, so the client's timeout
         // has to end the request, not a close from this side.
         S::Wait(stop, 5000);
       }},
      {"/never-answers", [](int, auto& stop) { S::Wait(stop, 5000); }},
      {"/drip", [](int fd, auto& stop) {
         S::Send(fd, Headers("text/plain", "Content-Length: 1000\r\n"));
         // Bytes keep arriving about every 20 ms for some 10 s, so a timeout that restarts with
         // each byte would not fire; the limit on the total time has to.
         for (int i = 0; i < 500 && !stop; ++i) {
           S::Send(fd, "x");
           S::Wait(stop, 20);
         }
       }},
      {"/reset-mid-body", [](int fd, auto&) {
         S::Send(fd, Headers("text/plain", "Content-Length: 5000\r\n") + std::string(1000, 'a'));
         S::Reset(fd);
       }},
      {"/reset-at-once", [](int fd, auto&) { S::Reset(fd); }},
      {"/closed-mid-body", [](int fd, auto&) {
         S::Send(fd, Headers("text/plain", "Content-Length: 5000\r\n") + std::string(1000, 'a'));
       }},
      {"/garbage", [](int fd, auto&) {
         std::string junk;
         for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
         S::Send(fd, junk);
       }},
      {"/negative-length", [](int fd, auto&) { S::Send(fd, Headers("text/plain", "Content-Length: -5\r\n") + "hello"); }},
      {"/absurd-length", [](int fd, auto&) {
         S::Send(fd, Headers("text/plain", "Content-Length: 99999999999999999999999\r\n") + "hello");
       }},
      {"/broken-chunks", [](int fd, auto&) {
         // "zz" is not a hexadecimal number, so the first chunk has no valid size.
         S::Send(fd, Headers("text/plain", "Transfer-Encoding: chunked\r\n") + "zz\r\nhello\r\n0\r\n\r\n");
       }},
      {"/endless-headers", [](int fd, auto& stop) {
         S::Send(fd, "HTTP/1.1 200 OK\r\n");
         std::string line = "X-Filler: " + std::string(1000, 'h') + "\r\n";
         // Up to 20,000 lines of 1,012 bytes, about 20 MB, with no blank line to end the headers.
         for (int i = 0; i < 20000 && !stop; ++i) S::Send(fd, line);
       }},
      {"/picture-cut-short", [png](int fd, auto&) {
         S::Send(fd, Headers("image/png", "Content-Length: " + std::to_string(png.size()) + "\r\n") +
                         png.substr(0, png.size() / 2));
       }},
      {"/picture-reset", [png](int fd, auto&) {
         S::Send(fd, Headers("image/png", "Content-Length: " + std::to_string(png.size()) + "\r\n") +
                         png.substr(0, png.size() / 2));
         S::Reset(fd);
       }},
      {"/picture-truncated-but-complete", [png](int fd, auto&) {
         // Here the length matches the half that is sent, so HTTP sees a complete answer and only
         // decoding the picture can reveal the damage.
         std::string half = png.substr(0, png.size() / 2);
         S::Send(fd, Headers("image/png", "Content-Length: " + std::to_string(half.size()) + "\r\n") + half);
       }},
  });
  ASSERT_GT(server.Port(), 0);

  struct Case {
    const char* path;
    HttpBody kind;
  };
  const std::vector<Case> cases = {
      {"/stall-after-headers", HttpBody::Text}, {"/never-answers", HttpBody::Text},
      {"/drip", HttpBody::Text},                {"/reset-mid-body", HttpBody::Text},
      {"/reset-at-once", HttpBody::Text},       {"/closed-mid-body", HttpBody::Text},
      {"/garbage", HttpBody::Text},             {"/negative-length", HttpBody::Text},
      {"/absurd-length", HttpBody::Text},       {"/broken-chunks", HttpBody::Text},
      {"/endless-headers", HttpBody::Text},     {"/picture-cut-short", HttpBody::Picture},
      {"/picture-reset", HttpBody::Picture},    {"/picture-truncated-but-complete", HttpBody::Picture},
  };

  support::TestEngine engine;
  HttpOptions quick;
  quick.connectTimeoutMs = 1000;
  quick.totalTimeoutMs = 800;
  // All at once, as a busy screen would: none may hold up the others or the frames.
  std::vector<std::shared_ptr<core::HttpRequest>> requests;
  for (const Case& c : cases) requests.push_back(Http::Get(server.Url(c.path), c.kind, quick));
  core::LogCapture log;
  const auto start = Clock::now();
  int frames = 0;
  auto allDone = [&] {
    for (auto& r : requests)
      if (!r->Done()) return false;
    return true;
  };
  // The 10 s cap turns a request that never ends into a failed Done() check below instead of a
  // hung test.
  while (!allDone() && Clock::now() - start < std::chrono::seconds(10)) {
    engine.Frame();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const double took = std::chrono::duration<double>(Clock::now() - start).count();

  // Requests were pushed in the order of cases, so the same index names the path of each result.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    const auto& r = *requests[i];
    ASSERT_TRUE(r.Done());
    EXPECT_FALSE(r.Ok()) << "status " << core::HttpStatusName(r.Status());
    EXPECT_FALSE(r.Error().empty());
    EXPECT_FALSE(r.Texture());
  }
  // The stalling routes hold their sockets for at least 5 s, so a client that waited for the
  // server to close would miss this limit.
  EXPECT_LT(took, 5.0) << "the timeouts did not hold";
  // With a 2 ms pause per frame, 800 ms leaves room for up to 400 frames; 50 allows for a slow
  // machine but not for frames that block on a request.
  EXPECT_GT(frames, 50) << "frames waited for the network";
}

}  // namespace
