/*
 * Parses and writes JSON without letting the library's parse and dump exceptions out, and looks up
 * single values by key. Text passes a nesting check before it reaches the parser. The typed
 * getters share one template, which finds the key and hands the value to the record mapper's
 * ReadValue, so both follow the same conversion rules.
 */
#include "core/util/Json.h"

#include "core/util/Log.h"

namespace core {
namespace {

template <class J>
std::string Dump(const J& j, int indent) {
  try {
    return j.dump(indent, ' ', false, J::error_handler_t::replace);
  } catch (const std::exception& e) {
    Log::Error(std::string("JSON could not be written: ") + e.what());
    // Still valid JSON, so the result can be parsed again.
    return "null";
  }
}

template <class T>
T Read(const Json& j, std::string_view key, T defaultValue) {
  const Json* v = JsonFind(j, key);
  if (!v || v->is_null()) return defaultValue;
  // Filled on a mismatch but not passed on: JsonInt gives 200 for 200.0, and the default for 200.5
  // or a text.
  json_detail::Failure f;
  T out{};
  return json_detail::ReadValue(*v, out, f) ? out : defaultValue;
}

}  // namespace

namespace {

// The deepest nesting of arrays and objects in `text` goes past `limit`.
// Checked before parsing: each level costs memory, and 50 MB of "[[[[" would
// take gigabytes to refuse.
bool NestedDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so an escaped quote does not end the string and expose its
      // brackets to the count.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      // Bracket kinds are not matched and depth may fall below zero; the parser refuses such text
      // later.
      --depth;
    }
  }
  return false;
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string* error) {
  if (NestedDeeperThan(text, kMaxJsonDepth)) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    // Parsed into a temporary first, so a throw leaves out as it was.
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const std::exception& e) {  // parse errors, and running out of memory
    if (error) *error = e.what();
    return false;
  }
}

std::string DumpJson(const Json& j, int indent) { return Dump(j, indent); }
std::string DumpJson(const OrderedJson& j, int indent) { return Dump(j, indent); }

const Json* JsonFind(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  // Points into j, so it is valid only while j lives and keeps the entry.
  return it == j.end() ? nullptr : &*it;
}

int JsonInt(const Json& j, std::string_view key, int defaultValue) { return Read(j, key, defaultValue); }
int64_t JsonInt64(const Json& j, std::string_view key, int64_t defaultValue) { return Read(j, key, defaultValue); }
float JsonFloat(const Json& j, std::string_view key, float defaultValue) { return Read(j, key, defaultValue); }
double JsonDouble(const Json& j, std::string_view key, double defaultValue) { return Read(j, key, defaultValue); }
bool JsonBool(const Json& j, std::string_view key, bool defaultValue) { return Read(j, key, defaultValue); }
std::string JsonString(const Json& j, std::string_view key, std::string_view defaultValue) {
  return Read(j, key, std::string(defaultValue));
}

}  // namespace core
