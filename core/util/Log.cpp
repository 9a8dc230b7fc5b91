/*
 * Filters messages by level and passes the rest to one sink, or to stderr when none is set. Level
 * and sink are process-wide statics made on first use. LogCapture borrows both: it lowers the
 * level to Debug, installs a sink that gathers lines, and puts the old pair back when it ends.
 */
#include "core/util/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace core {
namespace {

// Names match exactly, in lower case; an unknown value such as DEBUG gives Info.
LogLevel InitialLevel() {
  const char* env = std::getenv("MAKEOVER_LOG");
  if (!env) return LogLevel::Info;
  if (!std::strcmp(env, "debug")) return LogLevel::Debug;
  if (!std::strcmp(env, "warning")) return LogLevel::Warning;
  if (!std::strcmp(env, "error")) return LogLevel::Error;
  if (!std::strcmp(env, "off")) return LogLevel::Off;
  return LogLevel::Info;
}

LogLevel& CurrentLevel() {
  static LogLevel level = InitialLevel();
  return level;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    default: return "";
  }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view msg) {
  if (level < CurrentLevel()) return;
  // Pictures are drawn on worker threads too, and they log.
  static std::recursive_mutex m;
  // Recursive, so a sink that itself logs does not deadlock on its own thread.
  std::lock_guard lock(m);
  if (auto& sink = CurrentSink()) {
    sink(level, msg);
    return;
  }
  WriteStderr(level, msg);
}

void Log::WriteStderr(LogLevel level, std::string_view msg) {
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(msg.size()), msg.data());
}

void Log::SetLevel(LogLevel level) { CurrentLevel() = level; }
LogLevel Log::Level() { return CurrentLevel(); }

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

LogCapture::LogCapture() : previousLevel_(Log::Level()) {
  Log::SetLevel(LogLevel::Debug);
  // The sink holds this, so nested captures must end in reverse order, or the sink of a dead one
  // would be put back.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view msg) {
    text_ += LevelName(level);
    text_ += ": ";
    text_ += msg;
    text_ += '\n';
  });
}

LogCapture::~LogCapture() {
  Log::SetSink(std::move(previous_));
  Log::SetLevel(previousLevel_);
}

}  // namespace core
