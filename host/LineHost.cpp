/*
 * Carries the dialogue between game and host as escaped text lines, for both ends. On the game's
 * side, commands are formatted, queued in one output buffer and sent without blocking, while Poll
 * reads the socket, cuts the bytes into lines and hands them to TakeHostLine, which posts messages
 * to the engine, runs quit or answers a bad line. ServeHost runs the opposite end as a loop over
 * two file descriptors. Both ends share FormatHostLine and ParseHostLine, so a change to the
 * grammar belongs in that pair. A closed LineHost stays closed; a new one comes from Connect.
 */
#include "host/LineHost.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "core/Engine.h"
#include "core/util/Log.h"

namespace host {
namespace {

// What waits to be sent when the host stops reading; beyond it lines go.
constexpr size_t kMaxUnsent = 8u << 20;

bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '-' || c == '$';
}

// Names travel unescaped, so they must not hold the space that separates words or the backslash
// that starts an escape; the allowed characters leave both out.
bool IsName(std::string_view s) {
  if (s.empty() || s.size() > 256) return false;
  for (char c : s)
    if (!NameChar(c)) return false;
  return true;
}

// Valid UTF-8 without control characters (escapes carry those).
bool CheckBytes(std::string_view s, std::string& why) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) {
      why = "a control character (byte " + std::to_string(c) + ") at byte " + std::to_string(i) +
            " (write line breaks and tabs as \\n and \\t)";
      return false;
    }
    // The high bits of the first byte give the length: 0xE4 >> 4 is 14, so three bytes. A stray
    // continuation byte such as 0x80 fits no pattern and gives 0, which is refused below.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The length test comes before the loop reads s[i + k], so a sequence cut off by the end of
    // the line is refused and not read past.
    bool ok = n > 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80;
    if (ok && n > 1) {
      // No overlong forms, surrogates or values past U+10FFFF.
      uint32_t cp = c & (0x7f >> n);
      for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
      // C0 80 decodes to 0, which is below 0x80 and so overlong for two bytes; ED A0 80 decodes to
      // 0xD800, a surrogate.
      ok = !(n == 2 && cp < 0x80) && !(n == 3 && cp < 0x800) && !(n == 4 && cp < 0x10000) &&
           !(cp >= 0xd800 && cp <= 0xdfff) && cp <= 0x10ffff;
    }
    if (!ok) {
      why = "not UTF-8 at byte " + std::to_string(i);
      return false;
    }
    i += n;
  }
  return true;
}

// Splits "a b rest" into its first `words` words and the rest (which may be
// empty; a missing rest and an empty one are the same).
bool Split(std::string_view s, size_t words, std::vector<std::string_view>& out) {
  // With two words, "a b c d" gives "a", "b" and the rest "c d". The rest keeps its own spaces,
  // since it is not searched.
  out.clear();
  for (size_t i = 0; i < words; ++i) {
    size_t sp = s.find(' ');
    std::string_view w = s.substr(0, sp);
    // Two spaces in a row and a line with too few words both end here: when no space is left, s
    // becomes empty and the next word is empty too.
    if (w.empty()) return false;
    out.push_back(w);
    s = sp == std::string_view::npos ? std::string_view{} : s.substr(sp + 1);
  }
  out.push_back(s);
  return true;
}

}  // namespace

// The backslash is escaped along with the line breaks; otherwise a text holding a backslash and an
// n would come back from UnescapeLineText as a line break.
std::string EscapeLineText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // The cast matters where char is signed: without it UTF-8 bytes from 0x80 up would compare
      // as negative, fall below 0x20 and be dropped.
      default:
        // Other control characters cannot be written; nothing the game
        // sends holds them, so they go rather than break the line.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    }
  }
  return out;
}

// On failure `out` holds what was read before the bad escape, so callers must not use it then.
bool UnescapeLineText(std::string_view in, std::string& out, std::string& why) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    // A backslash that ends the text is read as '\0' here, which none of the cases accept, so it
    // is refused like an unknown escape.
    char next = i + 1 < in.size() ? in[i + 1] : '\0';
    switch (next) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default:
        why = "a backslash at byte " + std::to_string(i) + " is not \\\\, \\n, \\r or \\t";
        return false;
    }
    // Steps over the escape's second character, the loop's own ++i having only the backslash to
    // pass. Two backslashes followed by n therefore give one backslash and an n.
    ++i;
  }
  return true;
}

// Only the text is escaped. `first` and `second` are written as they stand, so they must be names
// already, or the reader would split the line at other places. An empty text leaves a space at the
// end, which ParseHostLine reads the same as no text.
std::string FormatHostLine(const HostLine& l) {
  switch (l.kind) {
    case HostLine::Kind::Hello: return "hello " + l.first + " " + l.second;
    case HostLine::Kind::Call: return "call " + l.first + " " + EscapeLineText(l.text);
    case HostLine::Kind::Static: return "static " + l.first + " " + l.second + " " + EscapeLineText(l.text);
    case HostLine::Kind::Error: return "error " + EscapeLineText(l.text);
    case HostLine::Kind::Msg: return "msg " + l.first + " " + l.second + " " + EscapeLineText(l.text);
    case HostLine::Kind::Quit: return "quit";
  }
  return {};
}

// The result is built in a local line and moved to `out` at the very end, so a refused line leaves
// `out` as it was.
bool ParseHostLine(std::string_view line, HostLine& out, std::string& why) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CRLF from some hosts
  if (!CheckBytes(line, why)) return false;
  std::string_view verb = line.substr(0, line.find(' '));
  // A verb without a space after it is the whole line; substr from one past its end would throw,
  // hence the test.
  std::string_view rest = verb.size() < line.size() ? line.substr(verb.size() + 1) : std::string_view{};
  std::vector<std::string_view> w;
  HostLine l;
  // On success w[0] to w[count - 1] are checked names and w[count] is the raw rest, which is why
  // the branches below hand w[1] or w[2] to text().
  auto names = [&](size_t count, const char* shape) {
    if (!Split(rest, count, w)) {
      why = std::string(verb) + " needs " + shape;
      return false;
    }
    for (size_t i = 0; i < count; ++i)
      if (!IsName(w[i])) {
        why = std::string(verb) + ": \"" + std::string(w[i].substr(0, 80)) + "\" is not a name (letters, digits, _ . - $)";
        return false;
      }
    return true;
  };
  auto text = [&](std::string_view t) { return UnescapeLineText(t, l.text, why); };
  if (verb == "hello") {
    if (!names(2, "a program and a version")) return false;
    l.kind = HostLine::Kind::Hello;
    l.first = w[0];
    l.second = w[1];
  } else if (verb == "call") {
    // The order of the two tests counts: w[1] is sure to exist only once names() has succeeded.
    if (!names(1, "a command name") || !text(w[1])) return false;
    l.kind = HostLine::Kind::Call;
    l.first = w[0];
  } else if (verb == "static") {
    if (!names(2, "a class and a method") || !text(w[2])) return false;
    l.kind = HostLine::Kind::Static;
    l.first = w[0];
    l.second = w[1];
  } else if (verb == "error") {
    l.kind = HostLine::Kind::Error;
    if (!text(rest)) return false;
  } else if (verb == "msg") {
    if (!names(2, "an object and a message") || !text(w[2])) return false;
    l.kind = HostLine::Kind::Msg;
    l.first = w[0];
    l.second = w[1];
  } else if (verb == "quit") {
    if (!rest.empty()) {
      why = "quit takes nothing after it";
      return false;
    }
    l.kind = HostLine::Kind::Quit;
  } else {
    why = "unknown line \"" + std::string(verb.substr(0, 40)) + "\" (hello, call, static, error, msg, quit)";
    return false;
  }
  out = std::move(l);
  return true;
}

// ---- reading lines ------------------------------------------------------------

void LineReader::Feed(std::string_view bytes) { buffer_.append(bytes); }

bool LineReader::Next(std::string& line, std::string& problem) {
  problem.clear();
  for (;;) {
    // The search goes on from where the last one stopped, so a long line that comes in many small
    // pieces is not scanned from its start each time.
    size_t nl = buffer_.find('\n', scanned_);
    if (nl == std::string::npos) {
      scanned_ = buffer_.size();
      // This is more of an over-long line that was already reported, so it goes without a word
      // until its line break turns up.
      if (skipping_) {
        buffer_.clear();
        scanned_ = 0;
      } else if (buffer_.size() > kMaxLine) {
        // The line is counted and reported before its end has arrived, so its bytes need not be
        // kept. The branch that later finds its end must not count it again.
        ++number_;
        skipping_ = true;
        buffer_.clear();
        scanned_ = 0;
        problem = "longer than " + std::to_string(kMaxLine) + " bytes, dropped";
        return true;
      }
      return false;
    }
    std::string piece = buffer_.substr(0, nl);
    buffer_.erase(0, nl + 1);
    scanned_ = 0;
    if (skipping_) {
      skipping_ = false;  // the end of the over-long line
      continue;
    }
    ++number_;
    // A long line that arrives together with its line break is found by the search at once and
    // never reaches the size check above.
    if (piece.size() > kMaxLine) {
      problem = "longer than " + std::to_string(kMaxLine) + " bytes, dropped";
      return true;
    }
    line = std::move(piece);
    return true;
  }
}

// ---- the game's side ------------------------------------------------------------

std::unique_ptr<LineHost> LineHost::Connect(const std::filesystem::path& socketPath, std::string& error) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = socketPath.string();
  // The >= keeps one byte for the ending zero, which the memcpy below takes along with its + 1.
  // Where sun_path has 108 bytes, 107 is the longest path accepted.
  if (path.empty() || path.size() >= sizeof addr.sun_path) {
    error = "--host-socket: the path must be 1 to " + std::to_string(sizeof addr.sun_path - 1) + " bytes";
    return nullptr;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("--host-socket: ") + std::strerror(errno);
    return nullptr;
  }
  // The socket still blocks here, so the result of connect is final; it is made non-blocking only
  // afterwards, for Poll and Flush.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    error = "--host-socket: nothing listens at " + path + " (" + std::strerror(errno) + ")";
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::unique_ptr<LineHost> host(new LineHost(fd));
  // The greeting is sent before the host is returned, so no command can get ahead of it. A failed
  // send closes the connection, so even a returned host may not be Connected().
  host->Send({HostLine::Kind::Hello, "makeover", std::to_string(kLineProtocolVersion), {}});
  return host;
}

LineHost::LineHost(int fd) : fd_(fd) {}

// Ending may take about a second when the host has stopped reading, the limit Flush(true) sets;
// what is still unsent then is lost.
LineHost::~LineHost() {
  if (fd_ < 0) return;
  Flush(true);  // the last commands reach the host
  ::close(fd_);
}

void LineHost::Call(std::string_view command, std::string_view text) {
  Send({HostLine::Kind::Call, std::string(command), {}, std::string(text)});
}

// A static line has room for one text, so two or more arguments are refused. No argument and one
// empty argument look the same on the line. True means the line was given to Send, not that the
// host has it.
bool LineHost::CallStatic(std::string_view className, std::string_view method, const std::vector<std::string>& args) {
  if (args.size() > 1 || !IsName(className) || !IsName(method)) {
    core::Log::Error("host: " + std::string(className) + "." + std::string(method) + " cannot be sent as a line");
    return false;
  }
  if (!Connected()) return false;
  Send({HostLine::Kind::Static, std::string(className), std::string(method), args.empty() ? "" : args[0]});
  return true;
}

void LineHost::Send(const HostLine& line) {
  if (!Connected()) {
    core::Log::Warning("host: not connected, " + FormatHostLine(line).substr(0, 120) + " dropped");
    return;
  }
  std::string text = FormatHostLine(line) + "\n";
  // A line is queued whole or dropped whole, so what reaches the stream keeps its line boundaries.
  if (out_.size() + text.size() > kMaxUnsent) {
    if (!warnedFull_) core::Log::Error("host: the host reads nothing; lines are dropped");
    // Keeps the log to one error per stall; Flush clears the flag as soon as some bytes leave.
    warnedFull_ = true;
    return;
  }
  out_ += text;
  Flush(false);
}

void LineHost::Flush(bool block) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (fd_ >= 0 && !out_.empty()) {
    // MSG_NOSIGNAL makes a vanished host an EPIPE error, handled below, where a SIGPIPE would by
    // default end the whole game.
    ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      // send may take only part of the buffer; the remainder stays at the front, so the order of
      // lines holds.
      out_.erase(0, static_cast<size_t>(n));
      warnedFull_ = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A flush that may not block leaves the rest in out_ for the next Send or Poll.
      if (!block || std::chrono::steady_clock::now() >= deadline) return;
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 50);
      continue;
    }
    // Close sets fd_ to -1 and empties out_, which also ends this loop.
    Close(std::string("cannot send (") + std::strerror(errno) + ")");
  }
}

void LineHost::Close(const std::string& why) {
  if (fd_ < 0) return;
  core::Log::Warning("host: connection closed: " + why);
  ::close(fd_);
  fd_ = -1;
  out_.clear();
}

void LineHost::Report(const std::string& why) {
  ReportHostLine(reader_.LineNumber(), why, [this](const std::string& w) { Send({HostLine::Kind::Error, {}, {}, w}); });
}

void LineHost::Take(const std::string& text) {
  // What the game says about a message comes between frames, when this
  // host may be gone: it goes to whichever line host is installed then.
  TakeHostLine(
      text, reader_.LineNumber(), [this](const std::string& w) { Send({HostLine::Kind::Error, {}, {}, w}); },
      [](const std::string& w) {
        if (auto* self = FindHost<LineHost>()) self->Send({HostLine::Kind::Error, {}, {}, w});
      },
      quit);
}

void ReportHostLine(size_t number, const std::string& why, const std::function<void(const std::string&)>& tell) {
  core::Log::Warning("host line " + std::to_string(number) + ": " + why);
  if (tell) tell("line " + std::to_string(number) + ": " + why);
}

// `tell` is used only during this call and may refer to the caller's objects. `tellLater` is taken
// by value because it moves into the posted task, which runs after this call has returned.
void TakeHostLine(std::string_view text, size_t number, const std::function<void(const std::string&)>& tell,
                  std::function<void(const std::string&)> tellLater, const std::function<void()>& quit) {
  HostLine line;
  std::string why;
  if (!ParseHostLine(text, line, why)) {
    ReportHostLine(number, why, tell);
    return;
  }
  switch (line.kind) {
    case HostLine::Kind::Msg: {
      if (!core::Engine::Exists()) return;
      // Whatever the game says about the message while it runs goes back to
      // the host too: a host team sees at once which answer was wrong.
      core::Engine::Get().Post([line = std::move(line), number, tell = std::move(tellLater)] {
        std::vector<std::string> problems;
        core::Log::Sink previous;
        // The sink refers to `problems` and `previous`, both locals of this task, so the old sink
        // has to be back in place before the task ends. Every message is still passed on; warnings
        // and above are collected as well.
        previous = core::Log::SetSink([&problems, &previous](core::LogLevel level, std::string_view msg) {
          if (level >= core::LogLevel::Warning) problems.emplace_back(msg);
          if (previous) previous(level, msg);
          else core::Log::WriteStderr(level, msg);
        });
        DeliverHostMessageNow(line.first, line.second, line.text);
        core::Log::SetSink(std::move(previous));
        // Telling waits until the old sink is back: `tell` may itself log, as Send does when not
        // connected, and that would add to `problems` while this loop walks it.
        if (tell)
          for (auto& p : problems) tell("line " + std::to_string(number) + " (" + line.second + "): " + p);
      });
      break;
    }
    case HostLine::Kind::Quit:
      core::Log::Info("host: quit");
      if (quit) quit();
      break;
    case HostLine::Kind::Error:
      core::Log::Warning("host says: " + line.text);
      break;
    default:
      // hello, call and static lines parse well but belong to the other direction, so they are
      // answered as mistakes.
      ReportHostLine(number, "a host sends msg, quit or error lines", tell);
  }
}

void LineHost::Poll() {
  if (fd_ < 0) return;
  char buf[65536];
  for (;;) {
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      reader_.Feed({buf, static_cast<size_t>(n)});
      continue;
    }
    if (n == 0) {
      Close("the host ended it");
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) Close(std::string("cannot read (") + std::strerror(errno) + ")");
    break;
  }
  // This runs even when the loop above closed the connection: complete lines that arrived before
  // the end are still carried out, though Send drops the answers to them.
  std::string line, problem;
  while (reader_.Next(line, problem)) {
    if (!problem.empty()) Report(problem);
    else Take(line);
  }
  // Sends what an earlier flush had to leave, even in frames where the game sends nothing new.
  Flush(false);
}

void LineHostPump::Update() {
  if (auto* h = FindHost<LineHost>()) h->Poll();
}

// ---- serving a host to a game ----------------------------------------------------

int ServeHost(HostApp& app, const ServeOptions& o) {
  std::string unsent;
  auto write = [&](const HostLine& l) {
    unsent += FormatHostLine(l) + "\n";
    // When a write fails for good, the remainder stays in `unsent` and goes out ahead of the next
    // line.
    while (!unsent.empty()) {
      ssize_t n = ::write(o.out, unsent.data(), unsent.size());
      if (n > 0) unsent.erase(0, static_cast<size_t>(n));
      else if (n < 0 && errno == EINTR) continue;
      else return;
    }
  };
  SetMessageRoute([&](std::string_view object, std::string_view message, std::string_view text) {
    write({HostLine::Kind::Msg, object.empty() ? o.receiverName : std::string(object), std::string(message),
           std::string(text)});
  });
  LineReader reader;
  auto last = std::chrono::steady_clock::now();
  int status = 0;
  bool open = true;
  while (open && !(o.stop && o.stop())) {
    pollfd p{o.in, POLLIN, 0};
    // The wait of at most 10 ms sets how soon `tick` and `stop` get their turn when the game is
    // silent.
    int ready = ::poll(&p, 1, 10);
    if (ready > 0) {
      char buf[65536];
      ssize_t n = ::read(o.in, buf, sizeof buf);
      if (n > 0) reader.Feed({buf, static_cast<size_t>(n)});
      else if (n == 0 || errno != EINTR) open = false;
    }
    // Runs in the round where the input ended too, so the last complete lines are served before
    // the loop stops.
    std::string text, problem;
    while (reader.Next(text, problem)) {
      HostLine l;
      std::string why = problem;
      if (!why.empty() || !ParseHostLine(text, l, why)) {
        core::Log::Warning("host: game line " + std::to_string(reader.LineNumber()) + ": " + why);
        // One unreadable line makes the final result 1, but serving goes on.
        status = 1;
        continue;
      }
      // Other valid kinds, the greeting among them, pass without any action.
      if (l.kind == HostLine::Kind::Call) app.Call(l.first, l.text);
      else if (l.kind == HostLine::Kind::Static) app.CallStatic(l.first, l.second, l.text.empty() ? std::vector<std::string>{} : std::vector<std::string>{l.text});
      else if (l.kind == HostLine::Kind::Error) core::Log::Warning("game says: " + l.text);
    }
    auto now = std::chrono::steady_clock::now();
    if (o.tick) o.tick(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  // The route refers to locals of this function, so it must be removed before they go.
  SetMessageRoute(nullptr);
  return status;
}

}  // namespace host
