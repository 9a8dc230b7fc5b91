// The preference file as found on disk: any bytes. A file that opens keeps
// every usable value through a save and a reopen (values of the wrong type
// are left out one by one); one that is not a preferences file at all is kept
// aside byte for byte and the store starts empty.
// fuzz-dict: json.dict
// fuzz-libs: core
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/store/Preferences.h"
#include "core/util/Json.h"

namespace fs = std::filesystem;
using core::Preferences;

namespace {

using Value = std::variant<int, float, std::string>;

// What the file should hold, read the same way as the store: sections in the
// order ints, floats, strings (a later usable value wins for a key given
// twice); a value that cannot be used, or a section that is not an object,
// is left out on its own.
std::map<std::string, Value> Expected(const core::Json& root) {
  std::map<std::string, Value> out;
  auto section = [&](const char* name) -> const core::Json* {
    const core::Json* s = core::JsonFind(root, name);
    return s && s->is_object() ? s : nullptr;
  };
  if (const core::Json* ints = section("ints"))
    for (auto& [k, v] : ints->items()) {
      const bool fits = v.is_number_unsigned()  ? std::in_range<int>(v.get<uint64_t>())
                        : v.is_number_integer() ? std::in_range<int>(v.get<int64_t>())
                                                : false;
      if (fits) out[k] = v.get<int>();
    }
  if (const core::Json* floats = section("floats"))
    for (auto& [k, v] : floats->items()) {
      if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) out[k] = static_cast<float>(d);
      } else if (v.is_object()) {
        out.erase(k);  // written as bits, or left out: the round trip below checks those
      }
    }
  if (const core::Json* strings = section("strings"))
    for (auto& [k, v] : strings->items()) {
      if (v.is_string()) out[k] = v.get<std::string>();
      else if (v.is_object()) out.erase(k);  // bytes in hex, or left out
    }
  return out;
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckHolds(const std::map<std::string, Value>& values) {
  for (const auto& [key, v] : values) {
    if (const int* i = std::get_if<int>(&v)) {
      FUZZ_CHECK(Preferences::GetInt(key, *i ^ 1) == *i, "int kept");
    } else if (const float* f = std::get_if<float>(&v)) {
      FUZZ_CHECK(SameFloat(Preferences::GetFloat(key, -*f), *f), "float kept");
    } else {
      const auto& s = std::get<std::string>(v);
      FUZZ_CHECK(Preferences::GetString(key, s + "?") == s, "text kept");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  [[maybe_unused]] static core::Engine* engine = new core::Engine();  // the store, data folder and sound live in it
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = fuzz::ScratchDir() / "prefs";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.json";
  fuzz::WriteFile(file, data, size);
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const bool opened = Preferences::Open(file);
  FUZZ_CHECK(!Preferences::TakeUnsavedNotice(), "a file that can be read never stops saving");
  if (!opened) {
    FUZZ_CHECK(!fs::exists(file), "unreadable file moved away");
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir)) {
      FUZZ_CHECK(e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0, "only the kept file is left");
      FUZZ_CHECK(fuzz::ReadFile(e.path()) == bytes, "kept file holds the player's bytes");
      ++aside;
    }
    FUZZ_CHECK(aside == 1, "one kept file");
    FUZZ_CHECK(!Preferences::HasKey("ints") && Preferences::GetInt("a", 7) == 7, "store starts empty");
    return 0;
  }

  core::Json root;
  FUZZ_CHECK(core::ParseJson(bytes, root) || size == 0, "a file that opened is JSON (or empty)");
  std::map<std::string, Value> values = size ? Expected(root) : std::map<std::string, Value>{};
  CheckHolds(values);

  // Our own additions: any bytes as a text, a float from the input's bits.
  float f = 0;
  if (size >= sizeof f) std::memcpy(&f, data, sizeof f);
  values["fuzz/text"] = bytes;
  values["fuzz/float"] = f;
  values["fuzz/int"] = static_cast<int>(size);
  Preferences::SetString("fuzz/text", bytes);
  Preferences::SetFloat("fuzz/float", f);
  Preferences::SetInt("fuzz/int", static_cast<int>(size));
  FUZZ_CHECK(Preferences::Save(), "saved");
  FUZZ_CHECK(Preferences::Open(file), "our own file opens again");
  CheckHolds(values);
  FUZZ_CHECK(SameFloat(Preferences::GetFloat("fuzz/float"), f), "any float bits kept");
  return 0;
}
