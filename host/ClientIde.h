/*
 * Lists the command and report names as compile-time texts, with no state and no code to run. The
 * text is what counts on the way to the host, not the member's name, and several of the two
 * differ. Code that writes a literal does not follow a change made here, so both places must be
 * changed together.
 */
#pragma once
// The names of the host commands. Callers write the names as literal texts;
// this is the catalogue.
#include <string_view>

namespace host {

struct ClientIde {
  static constexpr std::string_view Interstitial = "ADInterstitial";
  static constexpr std::string_view Video = "ADShowVideo";
  static constexpr std::string_view NativeNt = "ADShowNativeNt";
  // AdShow's placements send this one with a code such as "101" as its value.
  static constexpr std::string_view Native = "ADShowNative";
  static constexpr std::string_view iconNative = "showIconNavtive";
  static constexpr std::string_view HideNative = "ADHideNative";
  static constexpr std::string_view Quit = "ADShowQuit";
  static constexpr std::string_view MoreExciting = "ADShowMoreExciting";
  static constexpr std::string_view Yscl = "YinSiZhengCe";
  static constexpr std::string_view YsclVal = "YinSiZhengCeVal";
  static constexpr std::string_view Alert = "ADShowAlert";
  static constexpr std::string_view Toast = "ADShowTost";
  static constexpr std::string_view TestNative = "TestADShowNative";
  // AdShow::AdPause sends this text, not the one in Interstitial.
  static constexpr std::string_view TestInterstitial = "TestADInterstitial";
  static constexpr std::string_view TestVideo = "TestADShowVideo";
  static constexpr std::string_view Ready = "onReady";
  static constexpr std::string_view ChannelInfo = "onChannelInfo";
  static constexpr std::string_view Logout = "onLogout";
  static constexpr std::string_view ABPath = "onAbPath";
  static constexpr std::string_view ReqOperate = "onReqOperate";
  // AdShowSideBar::OnClickSideCard uses this member itself, so a change here reaches that call
  // directly.
  static constexpr std::string_view onSideBar = "onShowSideCardView";
  static constexpr std::string_view EnterGame = "onEnterGame";
};

// The native advertisement views' reports (no ClientIde member names them).
struct AdReports {
  static constexpr std::string_view Show = "reportAdShow";
  static constexpr std::string_view Click = "reportAdClick";
  // Written with a small c, unlike "reportAdClick"; keep the case as it is.
  static constexpr std::string_view Close = "reportAdclose";
  static constexpr std::string_view Download = "startDownload";
  // The icon reports are the four texts above with "icon_" in front.
  static constexpr std::string_view IconShow = "icon_reportAdShow";
  static constexpr std::string_view IconClick = "icon_reportAdClick";
  static constexpr std::string_view IconClose = "icon_reportAdclose";
  static constexpr std::string_view IconDownload = "icon_startDownload";
};

}  // namespace host
