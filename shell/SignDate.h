#pragma once
// Calendar dates of the sign-in records. They are written in one form,
// yyyy-MM-dd, whatever the device's language; the reader also takes the
// short date forms that earlier versions wrote in the device's culture
// ("12/17/2024", "2024/12/17", "17.12.2024"), so a calendar survives a
// change of language or of machine.
#include <optional>
#include <string>
#include <string_view>

#include "core/time/Time.h"

namespace shell {

struct SignDate {
  // "2024-12-17".
  static std::string Text(const core::LocalDateTime& d);
  // Only the date part is set; nullopt when the text is no valid date.
  static std::optional<core::LocalDateTime> Parse(std::string_view text);
  // Exactly yyyy-MM-dd (the sign-in view's records).
  static std::optional<core::LocalDateTime> ParseExact(std::string_view text);
};

}  // namespace shell
