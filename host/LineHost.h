#pragma once
// The host over plain text lines (docs/host-protocol.md, "Over lines"): the
// game's commands go out as lines, the host's messages come back as lines.
// LineHost is the game's side (makeover --host-socket PATH); ServeHost puts
// any HostApp on the other side (tools/hostcheck's desktop host).
//
//   game -> host   hello makeover 1
//                  call NAME TEXT
//                  static CLASS METHOD TEXT
//                  error WHY
//   host -> game   msg OBJECT MESSAGE TEXT
//                  quit
//
// Words are split by one space; TEXT is the rest of the line and may be
// empty. Inside it `\\`, `\n`, `\r` and `\t` stand for a backslash, a line
// break, a carriage return and a tab; nothing else may follow a backslash
// and no other control character may appear. A line is UTF-8 and at most
// kMaxLine bytes.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Engine.h"
#include "host/HostApp.h"

namespace host {

constexpr int kLineProtocolVersion = 1;
constexpr size_t kMaxLine = 1 << 20;

struct HostLine {
  enum class Kind { Hello, Call, Static, Error, Msg, Quit };
  Kind kind = Kind::Call;
  std::string first;   // hello: program; call: command; static: class; msg: object
  std::string second;  // hello: version; static: method; msg: message
  std::string text;    // call, static, msg: the text; error: why
};

std::string EscapeLineText(std::string_view text);
// False with `why` for a backslash before anything but \ n r t.
bool UnescapeLineText(std::string_view in, std::string& out, std::string& why);
std::string FormatHostLine(const HostLine& line);
// Reads one line (without its line break); false with `why` when it is not
// one of the forms above.
bool ParseHostLine(std::string_view line, HostLine& out, std::string& why);

// Cuts a byte stream into lines, counting them; an over-long line is
// reported once and skipped up to its end.
class LineReader {
 public:
  void Feed(std::string_view bytes);
  // The next complete line; false when none is complete. `problem` is set
  // instead of `line` for a line that was too long (LineNumber() is its).
  bool Next(std::string& line, std::string& problem);
  size_t LineNumber() const { return number_; }

 private:
  std::string buffer_;
  size_t scanned_ = 0;
  bool skipping_ = false;
  size_t number_ = 0;
};

// One line from the game's host, wherever it came from (a socket, a page's
// script): a `msg` is delivered between frames, `quit` runs `quit`, an
// `error` is logged. A line that cannot be read is logged and told to the
// host through `tell` at once ("line N: why"); every warning the game gives
// about a message, later, through `tellLater`. Nothing a host sends can
// stop the game.
void TakeHostLine(std::string_view text, size_t number, const std::function<void(const std::string&)>& tell,
                  std::function<void(const std::string&)> tellLater, const std::function<void()>& quit);
void ReportHostLine(size_t number, const std::string& why, const std::function<void(const std::string&)>& tell);

// The game's side: commands go to a host listening on a local socket, and
// its lines become host messages, delivered between frames. A line the game
// cannot use is logged and answered with an `error` line; nothing the host
// sends can stop the game.
class LineHost : public HostApp {
 public:
  // Null with `error` when nothing listens at `socketPath`.
  static std::unique_ptr<LineHost> Connect(const std::filesystem::path& socketPath, std::string& error);
  ~LineHost() override;

  void Call(std::string_view command, std::string_view text) override;
  // The host's helper classes are on the other side: one text at most.
  bool CallStatic(std::string_view className, std::string_view method,
                  const std::vector<std::string>& args) override;

  // Reads what arrived, posts the messages and sends what waits; the
  // program runs it every frame (LineHostPump).
  void Poll();
  bool Connected() const { return fd_ >= 0; }
  // Runs for a `quit` line (the program ends).
  std::function<void()> quit;

 private:
  explicit LineHost(int fd);
  void Send(const HostLine& line);
  void Flush(bool block);
  void Take(const std::string& line);
  void Report(const std::string& why);
  void Close(const std::string& why);

  int fd_ = -1;
  LineReader reader_;
  std::string out_;
  bool warnedFull_ = false;
};

// Runs the installed line host's Poll every frame.
class LineHostPump : public core::System {
 public:
  void Update() override;
};

// Serves `app` to a game on the other side of two file descriptors: `call`
// and `static` lines become calls on it, and every message it sends goes
// back as a `msg` line (to `receiverName` when it names no object). Returns
// when the input ends or `stop` says so; `tick` runs between reads with the
// real seconds since the previous one (countdowns).
struct ServeOptions {
  int in = 0, out = 1;
  std::string receiverName = "ClientIdeMessage";
  std::function<void(double seconds)> tick;
  std::function<bool()> stop;
};
int ServeHost(HostApp& app, const ServeOptions& options);

}  // namespace host
