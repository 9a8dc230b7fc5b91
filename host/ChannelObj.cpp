/*
 * Translates channels and platforms between host text and enum values. Both directions use the
 * same two tables, where a name's position is its enum number, so parsing returns an index and
 * naming reads one.
 */
#include "host/ChannelObj.h"

#include <array>
#include <charconv>

namespace host {
namespace {

// The order must follow enum Channel exactly: "oppo" stands at index 7 because Channel::oppo is 7.
// A new member needs its name at the same position and a larger array size.
constexpr std::array<std::string_view, 26> kChannels = {
    "Null",       "vivo",         "huawei",     "huawei_o",     "huawei_blank", "test",       "xiaomi",
    "oppo",       "honor",        "honor_o",    "douyin",       "douyin_rpk",   "vivo_rpk",   "vivo_o_rpk",
    "oppo_rpk",   "oppo_o_rpk",   "xiaomi_rpk", "xiaomi_o_rpk", "huawei_rpk",   "huawei_o_rpk",
    "honor_rpk",  "honor_o_rpk",  "google",     "g233",         "wx",           "other"};
constexpr std::array<std::string_view, 7> kPlatforms = {"Android", "Ios", "WebGL", "Rpk", "Ohter", "Pc", "Null"};

template <size_t N>
std::optional<int> Lookup(const std::array<std::string_view, N>& names, std::string_view text) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<int>(i);
  // A number must name a member: an out-of-range value would be a channel
  // that does not exist.
  if (text.empty() || text.size() > 9) return std::nullopt;
  // Refuses signs, since from_chars would accept "-1". Nine digits at most fit a 32-bit int; "007"
  // gives 7, while "26" is past the last channel.
  for (char ch : text)
    if (ch < '0' || ch > '9') return std::nullopt;
  int v = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (err != std::errc{} || end != text.data() + text.size() || v >= static_cast<int>(N)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<Channel> ParseChannel(std::string_view text) {
  if (auto v = Lookup(kChannels, text)) return static_cast<Channel>(*v);
  return std::nullopt;
}

std::optional<Platform> ParsePlatform(std::string_view text) {
  if (auto v = Lookup(kPlatforms, text)) return static_cast<Platform>(*v);
  return std::nullopt;
}

// A negative value becomes a huge size_t, so the one bound check catches both ends and gives "?".
std::string_view ChannelName(Channel c) {
  auto i = static_cast<size_t>(c);
  return i < kChannels.size() ? kChannels[i] : "?";
}

std::string_view PlatformName(Platform p) {
  auto i = static_cast<size_t>(p);
  return i < kPlatforms.size() ? kPlatforms[i] : "?";
}

}  // namespace host
