#include "core/store/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "core/Engine.h"
#include "core/store/DataFolder.h"
#include "core/store/Durable.h"
#include "core/util/FileRead.h"
#include "core/util/Json.h"
#include "core/util/Log.h"

namespace core {
namespace {

// File layout:
//   {"version":1,"ints":{"k":1},"floats":{"k":0.5},"strings":{"k":"text"}}
// Floats that JSON cannot hold (NaN, infinities) are written as
// {"bits":"7fc00000"}, texts that are not UTF-8 as {"bytes":"<hex>"}, so every
// value reads back exactly.
constexpr int kFormatVersion = 1;
constexpr const char* kDefaultFileName = "prefs.json";
// Far above any real file (a few KiB); a bigger one is set aside as broken.
constexpr size_t kMaxFileBytes = 4u << 20;

using Value = std::variant<int, float, std::string>;

struct PrefsStore {
  bool opened = false;
  std::filesystem::path file;
  std::map<std::string, Value, std::less<>> values;
  bool dirty = false;
  // The file on disk could not be read (or not moved aside): never overwrite it.
  bool keepFile = false;
  // Saving is known not to work and the log said so; later failures stay quiet.
  bool saveTroubleSaid = false;
  // The player is still to be told that progress cannot be kept.
  bool noticeDue = false;
};

PrefsStore& TheStore() { return Engine::Get().Owned<PrefsStore>(); }

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; continue; }
    size_t len;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
    else return false;
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::string ToHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool FromHex(std::string_view hex, std::string& out) {
  if (hex.size() % 2) return false;
  out.clear();
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

std::string Serialize(const PrefsStore& store) {
  Json ints = Json::object(), floats = Json::object(), strings = Json::object();
  for (const auto& [key, value] : store.values) {
    if (const int* i = std::get_if<int>(&value)) {
      ints[key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      if (std::isfinite(*f)) {
        floats[key] = static_cast<double>(*f);  // shortest text that reads back to the same double
      } else {
        uint32_t bits;
        std::memcpy(&bits, f, sizeof bits);
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(bits));
        floats[key] = Json{{"bits", buf}};
      }
    } else {
      const auto& s = std::get<std::string>(value);
      if (IsUtf8(s)) strings[key] = s;
      else strings[key] = Json{{"bytes", ToHex(s)}};
    }
  }
  Json root = {{"version", kFormatVersion}, {"ints", ints}, {"floats", floats}, {"strings", strings}};
  return DumpJson(root, 1) + "\n";
}

// Fills `values` from the file's text. False with a reason when the text is
// not a preferences file at all (not JSON, not an object). A value that
// cannot be used (a text where a number belongs, a number out of range, a
// section that is not an object) is left out on its own and named in
// `dropped`; every other key is read.
bool Deserialize(std::string_view text, std::map<std::string, Value, std::less<>>& values,
                 std::vector<std::string>& dropped, std::string& why) {
  Json root;
  if (!ParseJson(text, root, &why)) return false;
  if (!root.is_object()) { why = std::string("top level is ") + root.type_name() + ", not an object"; return false; }
  auto section = [&](const char* name) -> const Json& {
    static const Json empty = Json::object();
    const Json* s = JsonFind(root, name);
    if (!s) return empty;
    if (!s->is_object()) {
      dropped.push_back(std::string("section \"") + name + "\" is " + s->type_name() + ", not an object");
      return empty;
    }
    return *s;
  };
  auto drop = [&](const char* kind, const std::string& key, const char* what) {
    dropped.push_back(std::string(kind) + " \"" + key + "\" " + what);
  };

  std::map<std::string, Value, std::less<>> out;
  for (const auto& [key, v] : section("ints").items()) {
    const bool fits = v.is_number_unsigned()  ? std::in_range<int>(v.get<uint64_t>())
                      : v.is_number_integer() ? std::in_range<int>(v.get<int64_t>())
                                              : false;
    if (!fits) {
      drop("int", key, "is not a 32-bit whole number");
      continue;
    }
    out[key] = v.get<int>();
  }
  for (const auto& [key, v] : section("floats").items()) {
    if (v.is_number()) {
      const double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        drop("float", key, "is out of range");
        continue;
      }
      out[key] = static_cast<float>(d);
      continue;
    }
    const std::string bits = JsonString(v, "bits");
    std::string raw;
    if (bits.size() != 8 || !FromHex(bits, raw)) {
      drop("float", key, "is not a number");
      continue;
    }
    uint32_t u = 0;
    for (char c : raw) u = (u << 8) | static_cast<unsigned char>(c);
    float f;
    std::memcpy(&f, &u, sizeof f);
    out[key] = f;
  }
  for (const auto& [key, v] : section("strings").items()) {
    if (v.is_string()) {
      out[key] = v.get<std::string>();
      continue;
    }
    std::string raw;
    const Json* hex = JsonFind(v, "bytes");
    if (!hex || !hex->is_string() || !FromHex(hex->get_ref<const std::string&>(), raw)) {
      drop("text", key, "is not a text");
      continue;
    }
    out[key] = std::move(raw);
  }
  values = std::move(out);
  return true;
}

std::filesystem::path AsideName(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path base = file;
  base += std::string(".corrupt-") + stamp;
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
    candidate = base;
    candidate += "-" + std::to_string(n);
  }
  return candidate;
}

// A save cut short by a crash leaves its temporary file behind.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".tmp-";
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
        it->is_regular_file(ec)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

void SayCannotKeep(PrefsStore& store, const std::string& line) {
  store.saveTroubleSaid = true;
  store.noticeDue = true;
  Log::Error(line);
}

// A folder we can read but not write (read-only disk, or no folder at all).
void CheckFolderWritable(PrefsStore& store) {
  std::filesystem::path folder = store.file.parent_path();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK) == 0) return;
  SayCannotKeep(store, "preferences not saved: the data folder " + folder.string() + " cannot be written (" +
                           ErrnoText(errno) + "); progress will not be kept");
}

// Keeps the file's bytes under a new name next to it: a second name for the
// same file where the disk allows, else a copy.
bool KeepAside(const std::filesystem::path& file, const std::string& bytes, std::filesystem::path& aside,
               std::string& why);
bool SaveStore(PrefsStore& store);

bool Load(PrefsStore& store) {
  RemoveStaleTemporaries(store.file);
  store.values.clear();
  store.dirty = false;
  store.keepFile = false;
  store.saveTroubleSaid = false;
  store.noticeDue = false;
  std::string text, why;
  const int err = ReadWholeFile(store.file, kMaxFileBytes, text);
  if (err == ENOENT) {
    CheckFolderWritable(store);
    return true;
  }
  if (err != 0 && err != EFBIG) {
    // Not corruption: the progress may be fine, we only cannot see it.
    store.keepFile = true;
    SayCannotKeep(store, "preferences file " + store.file.string() + " cannot be read (" +
                             ReadErrorText(err, kMaxFileBytes) +
                             "); it is left as it is and progress will not be kept");
    return false;
  }
  std::vector<std::string> dropped;
  if (err == 0 && Deserialize(text, store.values, dropped, why)) {
    if (!dropped.empty()) {
      for (const auto& d : dropped)
        Log::Warning("preferences file " + store.file.string() + ": " + d + "; left out, the other keys are kept");
      std::filesystem::path aside;
      std::string asideWhy;
      if (KeepAside(store.file, text, aside, asideWhy))
        Log::Warning("preferences file as it was kept as " + aside.filename().string());
      else
        Log::Warning("preferences file as it was could not be kept aside (" + asideWhy + ")");
      store.dirty = true;
    }
    CheckFolderWritable(store);
    if (store.dirty) SaveStore(store);  // the file now holds only what was read
    return true;
  }
  if (err != 0) why = ReadErrorText(err, kMaxFileBytes);
  store.values.clear();

  const std::filesystem::path aside = AsideName(store.file);
  if (::rename(store.file.c_str(), aside.c_str()) == 0) {
    Log::Warning("preferences file " + store.file.string() + " could not be read (" + why + "); kept as " +
                 aside.filename().string() + ", starting from defaults");
    CheckFolderWritable(store);
  } else {
    store.keepFile = true;
    SayCannotKeep(store, "preferences file " + store.file.string() + " could not be read (" + why +
                             ") nor moved aside (" + ErrnoText(errno) +
                             "); starting from defaults and not saving over it");
  }
  return false;
}

PrefsStore& OpenedPrefs() {
  PrefsStore& store = TheStore();
  if (!store.opened) {
    store.opened = true;
    store.file = DataFolder::Path() / kDefaultFileName;
    Load(store);
  }
  return store;
}

bool ValidKey(std::string_view key) {
  if (IsUtf8(key)) return true;
  Log::Warning("preference key is not UTF-8 text, not stored: " + ToHex(key));
  return false;
}

template <class T, class D>
T Get(std::string_view key, D&& defaultValue) {
  PrefsStore& store = OpenedPrefs();
  auto it = store.values.find(key);
  if (it == store.values.end()) return T(std::forward<D>(defaultValue));
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return T(std::forward<D>(defaultValue));
}

void Set(std::string_view key, Value value) {
  if (!ValidKey(key)) return;
  PrefsStore& store = OpenedPrefs();
  auto it = store.values.find(key);
  if (it == store.values.end()) {
    store.values.emplace(std::string(key), std::move(value));
    store.dirty = true;
    return;
  }
  // Compare bits so that a NaN or -0 still counts as a change.
  const bool same = it->second.index() == value.index() &&
                    (std::holds_alternative<float>(value)
                         ? std::memcmp(&std::get<float>(it->second), &std::get<float>(value), sizeof(float)) == 0
                         : it->second == value);
  if (same) return;
  it->second = std::move(value);
  store.dirty = true;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Replaces `file` with `text`: a new file in the same folder, synced, renamed
// over the old one, then the folder synced so the rename itself lasts (a
// power cut after a save must not bring the old file back). Empty, or what
// failed.
std::string WriteAtomically(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  std::string temp = file.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return "cannot create a file in " + folder.string() + ": " + ErrnoText(errno);
  const char* step = nullptr;
  if (!WriteAll(fd, text)) step = "write";
  else if (::fsync(fd) != 0) step = "sync";
  int err = step ? errno : 0;
  if (::close(fd) != 0 && !step) {
    step = "close";
    err = errno;
  }
  if (!step && ::rename(temp.c_str(), file.c_str()) != 0) {
    step = "rename";
    err = errno;
  }
  if (step) {
    ::unlink(temp.c_str());
    return std::string(step) + ": " + ErrnoText(err);
  }
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return "open folder for sync: " + ErrnoText(errno);
  const bool synced = ::fsync(dirFd) == 0;
  const int syncErr = errno;
  ::close(dirFd);
  // EINVAL: a file system that cannot sync folders; the rename is all it has.
  if (!synced && syncErr != EINVAL) return "folder sync: " + ErrnoText(syncErr);
  return {};
}

bool KeepAside(const std::filesystem::path& file, const std::string& bytes, std::filesystem::path& aside,
               std::string& why) {
  aside = AsideName(file);
  if (::link(file.c_str(), aside.c_str()) == 0) return true;
  why = WriteAtomically(aside, bytes);
  return why.empty();
}

bool SaveStore(PrefsStore& store) {
  if (store.keepFile) return false;  // said once when the file was opened
  if (!store.dirty) return true;
  const std::string why = WriteAtomically(store.file, Serialize(store));
  if (!why.empty()) {
    // Said once (a full disk would otherwise say it at every change); the
    // values stay in memory for the next try.
    if (!store.saveTroubleSaid)
      SayCannotKeep(store, "preferences not saved to " + store.file.string() + " (" + why +
                               "); the previous file is kept");
    return false;
  }
  if (store.saveTroubleSaid) Log::Info("preferences saved again to " + store.file.string());
  store.saveTroubleSaid = false;
  store.dirty = false;
  KeepDataFolder();
  return true;
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
float Preferences::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key, defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) {
  PrefsStore& store = OpenedPrefs();
  return store.values.find(key) != store.values.end();
}

void Preferences::DeleteKey(std::string_view key) {
  PrefsStore& store = OpenedPrefs();
  auto it = store.values.find(key);
  if (it == store.values.end()) return;
  store.values.erase(it);
  store.dirty = true;
}

void Preferences::DeleteAll() {
  PrefsStore& store = OpenedPrefs();
  if (store.values.empty()) return;
  store.values.clear();
  store.dirty = true;
}

bool Preferences::Save() { return SaveStore(OpenedPrefs()); }

bool Preferences::TakeUnsavedNotice() { return std::exchange(OpenedPrefs().noticeDue, false); }

bool Preferences::Open(const std::filesystem::path& file) {
  PrefsStore& store = TheStore();
  store.opened = true;
  store.file = file;
  return Load(store);
}

std::filesystem::path Preferences::FilePath() { return OpenedPrefs().file; }

}  // namespace core
