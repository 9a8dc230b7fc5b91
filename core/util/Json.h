#pragma once
// JSON helpers that never throw, over nlohmann::json, and a record mapper that
// maps keys to fields and back. A record lists its fields once, in the
// record's own namespace (the mapper finds the list by argument-dependent
// lookup):
//
//   struct SignInDate { std::string dateVal; bool sign = false; };
//   MAKEOVER_JSON_RECORD(SignInDate,
//                        JsonField("dateVal", &SignInDate::dateVal),
//                        JsonField("sign", &SignInDate::sign));
//
// A record template writes the function itself:
//
//   template <class T>
//   auto MakeoverJsonFields(std::type_identity<Wrapper<T>>) {
//     return std::tuple{core::JsonField("target", &Wrapper<T>::target)};
//   }
//
// Field types: integers, float, double, bool, std::string, records and
// std::vector of any of these. Reading: a missing key (or null) keeps the
// field as it is; the first value of the wrong type stops the read there with
// its path in the error ("adList[0].imgUrlList[1]: expected a text, got
// number"); fields before it are read, it and those after keep their values,
// and a list is only replaced once all its items have been read.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace core {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;  // keeps keys in insertion order

// Parses `text`; on failure `out` is left unchanged and `error` says why.
// Arrays and objects nested deeper than kMaxJsonDepth are refused (our
// deepest file has about 20 levels).
constexpr int kMaxJsonDepth = 128;
bool ParseJson(std::string_view text, Json& out, std::string* error = nullptr);
// Compact with indent < 0. Bytes that are not UTF-8 come out as U+FFFD
// instead of throwing.
std::string DumpJson(const Json& j, int indent = -1);
std::string DumpJson(const OrderedJson& j, int indent = -1);

// Reads by key. Each gives the default when `j` is not an object, the key is
// missing or null, or the value does not fit the type. Whole-valued floats
// (200.0) count as integers.
const Json* JsonFind(const Json& j, std::string_view key);
int JsonInt(const Json& j, std::string_view key, int defaultValue = 0);
int64_t JsonInt64(const Json& j, std::string_view key, int64_t defaultValue = 0);
float JsonFloat(const Json& j, std::string_view key, float defaultValue = 0.0f);
double JsonDouble(const Json& j, std::string_view key, double defaultValue = 0.0);
bool JsonBool(const Json& j, std::string_view key, bool defaultValue = false);
std::string JsonString(const Json& j, std::string_view key, std::string_view defaultValue = {});

// ---- record mapper ---------------------------------------------------------

template <class R, class M>
struct JsonFieldDef {
  std::string_view key;
  M R::*member;
};

template <class R, class M>
constexpr JsonFieldDef<R, M> JsonField(std::string_view key, M R::*member) {
  return {key, member};
}

#define MAKEOVER_JSON_RECORD(Type, ...)                                          \
  [[maybe_unused]] inline auto MakeoverJsonFields(::std::type_identity<Type>) { \
    using ::core::JsonField;                                                     \
    return ::std::tuple{__VA_ARGS__};                                            \
  }                                                                              \
  static_assert(true, "")

template <class T>
concept JsonRecord = requires { MakeoverJsonFields(std::type_identity<T>{}); };

namespace json_detail {

struct Failure {
  std::string path;  // "key", "[2]", "a[0].b"
  std::string message;
};

// Joins an outer step ("key" or "[i]") with the inner path.
inline std::string JoinPath(std::string outer, const std::string& inner) {
  if (inner.empty()) return outer;
  if (inner.front() != '[') outer += '.';
  return outer + inner;
}

template <class J>
std::string Expected(const char* what, const J& j) {
  return std::string("expected ") + what + ", got " + j.type_name();
}

template <class T, class J>
bool ReadInteger(const J& j, T& out, Failure& f) {
  if (j.is_number_unsigned()) {
    auto v = j.template get<uint64_t>();
    if (!std::in_range<T>(v)) { f.message = "number out of range"; return false; }
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.template get<int64_t>();
    if (!std::in_range<T>(v)) { f.message = "number out of range"; return false; }
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.template get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) {
      f.message = "expected a whole number, got " + std::to_string(d);
      return false;
    }
    // max() + 1 is a power of two and exact in a double.
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (d < lo || d >= hiExclusive) { f.message = "number out of range"; return false; }
    out = static_cast<T>(d);
    return true;
  }
  f.message = Expected("a whole number", j);
  return false;
}

template <class T, class J>
bool ReadValue(const J& j, T& out, Failure& f);

template <class R, class J>
bool ReadRecord(const J& j, R& out, Failure& f) {
  if (!j.is_object()) { f.message = Expected("an object", j); return false; }
  return std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& field) {
          auto it = j.find(field.key);
          if (it == j.end() || it->is_null()) return true;
          if (ReadValue(*it, out.*(field.member), f)) return true;
          f.path = JoinPath(std::string(field.key), f.path);
          return false;
        };
        return (one(field) && ...);
      },
      MakeoverJsonFields(std::type_identity<R>{}));
}

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T, class J>
bool ReadValue(const J& j, T& out, Failure& f) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) { f.message = Expected("true or false", j); return false; }
    out = j.template get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(j, out, f);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) { f.message = Expected("a number", j); return false; }
    double d = j.template get<double>();
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      f.message = "number out of range";
      return false;
    }
    out = static_cast<T>(d);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) { f.message = Expected("a text", j); return false; }
    out = j.template get_ref<const std::string&>();
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) { f.message = Expected("a list", j); return false; }
    T items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};
      if (!ReadValue(j[i], item, f)) {
        f.path = JoinPath("[" + std::to_string(i) + "]", f.path);
        return false;
      }
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (JsonRecord<T>) {
    return ReadRecord(j, out, f);
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON mapping: list it with MAKEOVER_JSON_RECORD");
  }
}

template <class J, class T>
J WriteValue(const T& v) {
  if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return J(v);
  } else if constexpr (IsVector<T>::value) {
    J out = J::array();
    for (const auto& item : v) out.push_back(WriteValue<J>(static_cast<const typename T::value_type&>(item)));
    return out;
  } else if constexpr (JsonRecord<T>) {
    J out = J::object();
    std::apply([&](const auto&... field) { ((out[std::string(field.key)] = WriteValue<J>(v.*(field.member))), ...); },
               MakeoverJsonFields(std::type_identity<T>{}));
    return out;
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON mapping: list it with MAKEOVER_JSON_RECORD");
  }
}

template <class T, class J>
bool FromJsonAny(const J& j, T& out, std::string* error) {
  Failure f;
  if (ReadValue(j, out, f)) return true;
  if (error) *error = f.path.empty() ? f.message : f.path + ": " + f.message;
  return false;
}

}  // namespace json_detail

// Reads `j` into `out` (a record, a list, or a plain value).
template <class T>
bool FromJson(const Json& j, T& out, std::string* error = nullptr) {
  return json_detail::FromJsonAny(j, out, error);
}
template <class T>
bool FromJson(const OrderedJson& j, T& out, std::string* error = nullptr) {
  return json_detail::FromJsonAny(j, out, error);
}

// Parses and reads in one step.
template <class T>
bool FromJsonText(std::string_view text, T& out, std::string* error = nullptr) {
  Json j;
  if (!ParseJson(text, j, error)) return false;
  return FromJson(j, out, error);
}

// Every field is written. Json sorts keys; OrderedJson and ToJsonText keep
// the order in which the fields are listed.
template <class T>
Json ToJson(const T& v) {
  return json_detail::WriteValue<Json>(v);
}
template <class T>
OrderedJson ToOrderedJson(const T& v) {
  return json_detail::WriteValue<OrderedJson>(v);
}
// Compact text with no spaces, keys in field order.
template <class T>
std::string ToJsonText(const T& v) {
  return DumpJson(ToOrderedJson(v));
}

}  // namespace core
