#include "core/util/Number.h"

#include <charconv>
#include <cstdio>

namespace core {

std::string FormatGeneral(double value, int precision) {
  // 17 digits tell every double apart; 64 bytes then always suffice.
  precision = precision < 1 ? 1 : precision > 17 ? 17 : precision;
  char buf[64];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // libc++ before 14 has no floating-point to_chars. Only the WebAssembly
  // build uses it, and its C library knows no locale but "C".
  int n = std::snprintf(buf, sizeof buf, "%.*g", precision, value);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
#else
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
  return std::string(buf, r.ptr);
#endif
}

}  // namespace core
