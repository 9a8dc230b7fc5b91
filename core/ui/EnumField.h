/*
 * Reads an enumeration from JSON as an index into a list of names, which the macro then casts to
 * the enumeration type. The names therefore have to be listed in the order of the enumerators,
 * without gaps.
 */
#pragma once
// Enumerations in data files: written by name ("ColorTint") or by number.
#include <initializer_list>
#include <string>

#include "core/data/Registry.h"

namespace core {

inline bool ReadEnumField(const Json& j, int& out, std::initializer_list<const char*> names, const char* what,
                          std::string& err) {
  int count = static_cast<int>(names.size());
  if (j.is_number_integer()) {
    int v = j.get<int>();
    // With three names 0 to 2 are accepted; 3 or -1 falls through to the error below, and `out` is
    // left unchanged.
    if (v >= 0 && v < count) { out = v; return true; }
  } else if (j.is_string()) {
    int i = 0;
    for (const char* n : names) {
      if (j.get<std::string>() == n) { out = i; return true; }
      ++i;
    }
  }
  // The message lists the choices: `what` "mode" with names A and B gives: expected mode: "A" "B".
  err = std::string("expected ") + what + ":";
  for (const char* n : names) err += std::string(" \"") + n + "\"";
  return false;
}

// Declares FieldCodec<E> for an enumeration whose values run 0, 1, 2, ...
#define MAKEOVER_ENUM_FIELD(E, what, ...)                                                  \
  template <>                                                                              \
  struct FieldCodec<E> {                                                                   \
    static bool Read(const Json& j, E& out, FieldContext&, std::string& err) {             \
      int v = 0;                                                                           \
      if (!ReadEnumField(j, v, {__VA_ARGS__}, what, err)) return false;                    \
      out = static_cast<E>(v);                                                             \
      return true;                                                                         \
    }                                                                                      \
  }

}  // namespace core
