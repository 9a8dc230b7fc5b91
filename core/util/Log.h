#pragma once
// The engine's logger: one line per message, with a level. Tests can capture
// lines through a sink.
#include <functional>
#include <string>
#include <string_view>

namespace core {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view msg) { Write(LogLevel::Debug, msg); }
  static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
  static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
  static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
  static void Write(LogLevel level, std::string_view msg);

  // Lines below this level are dropped (default: Info; MAKEOVER_LOG=debug lowers it).
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // Replaces the stderr writer; an empty sink restores it. Returns the old sink.
  static Sink SetSink(Sink sink);
  // The stderr writer itself, for sinks that pass lines on.
  static void WriteStderr(LogLevel level, std::string_view msg);
};

// Collects log lines while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::string& Text() const { return text_; }
  bool Contains(std::string_view part) const { return text_.find(part) != std::string::npos; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
  Log::Sink previous_;
  LogLevel previousLevel_;
};

}  // namespace core
