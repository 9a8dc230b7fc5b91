#include "core/platform/Device.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Engine.h"
#include "core/platform/Opener.h"
#include "core/store/DataFolder.h"
#include "core/util/Log.h"

namespace core {
namespace {

struct DeviceState {
  std::string language;                          // --lang
  std::function<bool(std::string_view)> opener;  // tests
};

DeviceState& DeviceS() { return Engine::Get().Owned<DeviceState>(); }
std::string& LanguageOverride() { return DeviceS().language; }
std::function<bool(std::string_view)>& UrlOpener() { return DeviceS().opener; }

std::vector<std::string>& Opened() {
  static std::vector<std::string> opened;
  return opened;
}

size_t& EventLogLimit() {
  static size_t limit = Device::kEventLogLimit;
  return limit;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "zh_CN.UTF-8" -> "zh"; "C", "POSIX" and empty say nothing.
std::string LanguageOf(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  size_t end = locale.find_first_of("_.@-:");
  std::string lang = Lower(locale.substr(0, end));
  if (lang.size() < 2 || lang.size() > 3) return {};
  for (char c : lang)
    if (c < 'a' || c > 'z') return {};
  return lang;
}

// Accepts http://, https:// and mailto: addresses of printable characters.
bool AcceptableUrl(std::string_view url) {
  if (url.empty() || url.size() > 4096) return false;
  for (char ch : url) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) return false;  // spaces and control characters are never part of an address
  }
  std::string lower = Lower(url.substr(0, 8));
  if (lower.rfind("http://", 0) == 0) return url.size() > 7;
  if (lower.rfind("https://", 0) == 0) return url.size() > 8;
  if (lower.rfind("mailto:", 0) == 0) return url.size() > 7;
  return false;
}

std::string IsoNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = static_cast<std::time_t>(
      std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count());  // as Time::ToLocal
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &tm);
  return buf;
}

}  // namespace

Vector2 Device::ScreenSize() {
  if (Engine::Exists())
    if (Platform* p = Engine::Get().GetPlatform()) return p->ScreenSize();
  return {1080, 1920};
}

std::string Device::SystemLanguage() {
  if (!LanguageOverride().empty()) return LanguageOverride();
  // The usual precedence of the locale variables for messages.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string_view s(v);
    if (std::string_view(var) == "LANGUAGE") s = s.substr(0, s.find(':'));
    std::string lang = LanguageOf(s);
    if (!lang.empty()) return lang;
  }
  return "en";
}

void Device::SetLanguageOverride(std::string language) { LanguageOverride() = Lower(language); }

const std::vector<std::string>& Device::OpenedUrls() { return Opened(); }

void Device::SetUrlOpener(std::function<bool(std::string_view)> opener) { UrlOpener() = std::move(opener); }

bool Device::OpenURL(std::string_view url) {
  if (!AcceptableUrl(url)) {
    Log::Warning("OpenURL: refused \"" + std::string(url.substr(0, 200)) + "\" (only http, https and mailto)");
    return false;
  }
  Opened().emplace_back(url);
  if (UrlOpener()) return UrlOpener()(url);
  Platform* p = Engine::Exists() ? Engine::Get().GetPlatform() : nullptr;
  if (!p || p->Headless()) {
    Log::Info("OpenURL (no display): " + std::string(url));
    return true;
  }
  return OpenInBrowser(std::string(url));
}

void Device::SetEventLogLimit(size_t bytes) { EventLogLimit() = bytes ? bytes : kEventLogLimit; }

void Device::LogEvent(std::string_view name, std::string_view data) {
  nlohmann::json line = {{"time", IsoNow()},
                         {"name", std::string(name)},
                         {"data", std::string(data)}};
  std::filesystem::path file = DataFolder::Path() / "events.log";
  // Invalid UTF-8 from outside is replaced rather than thrown on.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Whole lines only: the old log goes aside before this one would pass the limit.
  struct stat st{};
  if (::stat(file.c_str(), &st) == 0 && st.st_size > 0 &&
      static_cast<size_t>(st.st_size) + text.size() > EventLogLimit()) {
    std::filesystem::path old = file;
    old += ".1";
    if (::rename(file.c_str(), old.c_str()) != 0) Log::Warning("LogEvent: cannot move " + file.string() + " aside");
  }
  // One write of the whole line; a line cut short (a full disk) is taken
  // back, so the log never holds a torn line.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warning("LogEvent: cannot write " + file.string());
    return;
  }
  off_t before = ::lseek(fd, 0, SEEK_END);
  ssize_t n = ::write(fd, text.data(), text.size());
  if (n != static_cast<ssize_t>(text.size())) {
    if (n > 0 && before >= 0 && ::ftruncate(fd, before) != 0) {
      // Nothing more to do: the line stays cut and the log says so below.
    }
    Log::Warning("LogEvent: cannot write " + file.string());
  }
  ::close(fd);
}

}  // namespace core
