#pragma once
// The channel configuration: which service buttons the host's distribution
// channel wants, and the support address.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace host {

enum class Channel {
  Null = 0, vivo = 1, huawei = 2, huawei_o = 3, huawei_blank = 4, test = 5, xiaomi = 6, oppo = 7,
  honor = 8, honor_o = 9, douyin = 10, douyin_rpk = 11, vivo_rpk = 12, vivo_o_rpk = 13, oppo_rpk = 14,
  oppo_o_rpk = 15, xiaomi_rpk = 16, xiaomi_o_rpk = 17, huawei_rpk = 18, huawei_o_rpk = 19, honor_rpk = 20,
  honor_o_rpk = 21, google = 22, g233 = 23, wx = 24, other = 25,
};

enum class Platform { Android = 0, Ios = 1, WebGL = 2, Rpk = 3, Ohter = 4, Pc = 5, Null = 6 };

// A member by its exact name (case counts) or by its number in plain decimal
// digits; nothing for any other text, including numbers of no member.
std::optional<Channel> ParseChannel(std::string_view text);
std::optional<Platform> ParsePlatform(std::string_view text);
std::string_view ChannelName(Channel c);
std::string_view PlatformName(Platform p);

// Handed to every listener; built fresh for each answer.
class ChannelObj {
 public:
  ChannelObj() = default;
  ChannelObj(Channel initChannel, Platform platform, std::string mail, bool moreGames, bool ysclBtn,
             bool showMail, bool showAdIcon, bool showLogout, bool showExit, bool showSideCard)
      : initChannel(initChannel), mail(std::move(mail)), moreGames(moreGames), ysclBtn(ysclBtn),
        showMail(showMail), showAdIcon(showAdIcon), showLogout(showLogout), showExit(showExit),
        showSideCard(showSideCard), platform(platform) {}

  Channel initChannel = Channel::Null;
  std::string mail;
  bool moreGames = false;
  bool ysclBtn = false;
  bool showMail = false;
  bool showAdIcon = false;
  bool showLogout = false;
  bool showExit = false;
  bool showSideCard = false;
  Platform platform = Platform::Null;
  bool parentalGate = true;  // the game's own grown-up gate before outside pages
};

// The two operations the host may ask for; also the lucky-bag video tags.
struct JOperate {
  static constexpr std::string_view LBR = "Lucky bag rain";
  static constexpr std::string_view RP = "Random props";
};

}  // namespace host
