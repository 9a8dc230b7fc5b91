/*
 * Describes the protocol between game and host as tables: commands and static calls going out,
 * messages and configuration keys coming in, and the advertisement fields, layouts and lucky-bag
 * events they refer to. Nothing here sends or handles anything; apart from the names, the entries
 * are prose for a reader. Most tables are built once, on first use, and handed out by const
 * reference, so pointers from FindCommand and FindMessage stay valid while the program runs
 * normally. NativeAdFields differs: it builds a new list on each call from the JSON reader's own
 * definitions and adds the descriptions from kUses.
 */
#include "host/HostProtocol.h"

#include <tuple>
#include <type_traits>

#include "host/ChannelObj.h"
#include "host/ClientIde.h"
#include "host/NativeAdData.h"

namespace host::protocol {
namespace {

// Shared by the two video commands, Video and TestVideo, which are answered alike. What an empty
// callMsg does stands in the callMsg row of Messages.
constexpr std::string_view kVideoAnswer =
    "callMsg with any non-empty text: watched, the reward is given; callFail: not watched, nothing given";

}  // namespace

// A row holds the command, its member name in ClientIde (empty for the AdReports rows), the text
// sent, the reply, the moment it is sent and, where a request waits for an answer, the message
// names that settle it, separated by "|". Replies the host may leave out, as for iconNative and
// ReqOperate, are named in the prose only. A text column of two quote marks means an empty text is
// sent; a blank one marks a command that is never sent.
const std::vector<Command>& Commands() {
  // The first column takes the ClientIde and AdReports members, so it follows a change there. The
  // prose here and in the other tables spells out some commands, such as TestADInterstitial and
  // ADShowQuit, and has to be changed by hand.
  static const std::vector<Command> commands = {
      {ClientIde::Interstitial, "Interstitial", "\"\"", "", "never (the catalogue names it; the pause sends TestADInterstitial)"},
      {ClientIde::Video, "Video",
       "the reward: \"unLock\" (a makeover tool or a character), \"Random props\" (lucky bag), \"Lucky bag rain\"",
       kVideoAnswer, "a locked tool or character is pressed; a lucky bag's taps reach their goal", "callMsg|callFail"},
      {ClientIde::NativeNt, "NativeNt", "", "", "never"},
      {ClientIde::Native, "Native",
       "the placement: \"101\" a panel or dialog opens, \"102\" loading starts, \"105\" a character is chosen or a "
       "makeover screen changes, \"106\" back to a home screen, \"108\" play resumes or a draw opens, \"110\" from "
       "the menu into play, \"144\" loading finished",
       "", "at each placement; the host shows an advertisement for it or nothing"},
      {ClientIde::iconNative, "iconNative", "\"0_100\"", "callIconNaviteData, if the host has an icon advertisement",
       "the loading screen starts; the home screen's icon-advertisement spot appears"},
      {ClientIde::HideNative, "HideNative", "", "", "never"},
      {ClientIde::Quit, "Quit", "\"\"", "",
       "the player confirms leaving, or leaves on a channel without the game's own exit panel; the host ends the "
       "game or shows its own exit flow (the game never quits by itself)"},
      {ClientIde::MoreExciting, "MoreExciting", "\"\"", "", "a more-games button; the host shows its games page"},
      {ClientIde::Yscl, "Yscl", "\"\"", "", "a privacy button; the host shows the privacy policy"},
      {ClientIde::YsclVal, "YsclVal", "\"\"", "callYSVal with the policy text (\"-1\" when there is none)",
       "the privacy details view opens", "callYSVal"},
      {ClientIde::Alert, "Alert", "the notice, already in the player's language", "",
       "a reward or a failure to tell the player; the host shows it briefly"},
      {ClientIde::Toast, "Toast", "", "", "never"},
      {ClientIde::TestNative, "TestNative", "the placement: \"103\" win, \"104\" lost", "",
       "the win or the lost panel opens"},
      {ClientIde::TestInterstitial, "TestInterstitial", "\"\"", "", "the pause panel opens (after ADShowNative \"101\")"},
      {ClientIde::TestVideo, "TestVideo",
       "the reward: \"Coins\", \"Brawns\" (stamina), \"sign\" (a missed sign-in day), \"Draws\" (wheel), "
       "\"GirdDraw\" (nine-cell board), \"unlockSkin\"",
       kVideoAnswer, "a shell panel's video button", "callMsg|callFail"},
      {ClientIde::Ready, "Ready", "\"\"", "", "once, when the message receiver starts (the first scene)"},
      {ClientIde::ChannelInfo, "ChannelInfo", "\"\"",
       "callChannel with the configuration JSON (or \"\": keep what is stored), once for each request",
       "every screen with service buttons, when it opens (main panel, settings, exit, the makeover menu's "
       "information view, advertisement icons and side cards)",
       "callChannel"},
      {ClientIde::Logout, "Logout", "\"\"", "", "the player confirms logging out; the host logs out"},
      {ClientIde::ABPath, "ABPath", "\"\"", "callAbPath with a JSON list of file paths",
       "never in play (the asset-package screen no flow reaches)", "callAbPath"},
      {ClientIde::ReqOperate, "ReqOperate",
       "the screen: \"1\" menu shown, \"2\" level scene shown (1 s after), \"3\" win panel, \"4\" lost panel",
       "callAcceptOperate, if the host wants a lucky-bag event there", "as the screen opens"},
      {ClientIde::onSideBar, "onSideBar", "\"\"", "",
       "the player taps a side card (shown where showSideCard is true); the host shows its side-card view"},
      {ClientIde::EnterGame, "EnterGame", "", "", "never"},
      {AdReports::Show, "", "the advertisement's adId", "", "a native advertisement the host sent is on screen"},
      {AdReports::Click, "", "the advertisement's adId", "", "the player taps it (not sent while no id is known)"},
      {AdReports::Close, "", "the advertisement's adId (\"\" when none was shown)", "", "the player closes it"},
      {AdReports::Download, "", "the advertisement's adId", "", "its download button"},
      {AdReports::IconShow, "", "the icon advertisement's adId", "", "as reportAdShow, for the icon view"},
      {AdReports::IconClick, "", "the icon advertisement's adId", "", "as reportAdClick, for the icon view"},
      {AdReports::IconClose, "", "the icon advertisement's adId", "", "as reportAdclose, for the icon view"},
      {AdReports::IconDownload, "", "the icon advertisement's adId", "", "as startDownload, for the icon view"},
  };
  return commands;
}

// Exact, case-sensitive search in table order; nullptr when the name is unknown.
const Command* FindCommand(std::string_view name) {
  // Bound by reference, so the address returned is that of the table's own row and not of a copy
  // that ends with the loop.
  for (auto& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

// These calls take HostApp::CallStatic instead of Call, so they are kept apart from Commands. A
// row gives the class, the method, its arguments and the occasion. A RecordingHost notes the
// method as the command and the class in className.
const std::vector<StaticCall>& StaticCalls() {
  static const std::vector<StaticCall> calls = {
      {"com.velm.consolivelmutils.Utills", "showExitDialog", "none",
       "the back key on the makeover's menus; the host asks whether to leave"},
      {"com.velm.consolivelmutils.Utills", "showToast", "one text: \"No Video is Availble, Please Try Later.\"",
       "a video tool when no video can be shown"},
  };
  return calls;
}

// A row gives the message name, its text, the effect, and what a text that does not fit leads to.
// That last column matters most for requests that wait: an empty callMsg leaves the video waiting,
// while an empty callFail ends it as not watched, so a host that has no reason to give can still
// report a failure.
const std::vector<Message>& Messages() {
  static const std::vector<Message> messages = {
      {"callMsg", "any text", "answers the waiting video: watched (only when the text is not empty)",
       "\"\" changes nothing: the video keeps waiting"},
      {"callFail", "any text (a reason, logged)", "answers the waiting video: not watched", "none: any text counts"},
      {"callChannel", "the channel configuration JSON, or \"\"",
       "stores the configuration and answers the oldest waiting onChannelInfo",
       "not a JSON object: nothing stored, nobody answered; a key of the wrong type or an unknown member name stops "
       "reading there (earlier keys stored) and nobody is answered; the request waits for the next good message"},
      {"callYSVal", "the privacy policy text (\"-1\": none)", "answers the waiting YinSiZhengCeVal",
       "none: \"\" is passed on as it is"},
      {"callAcceptOperate", "\"Random props\" or \"Lucky bag rain\"", "opens that lucky-bag event over the screen",
       "any other text (letter case counts) only writes a log line"},
      {"abMask", "anything (not read)", "takes the advertisement mask view away", "none"},
      {"callNaviteData", "the native advertisement JSON", "shows it in the native advertisement view",
       "not a JSON object, or a value of the wrong type: nothing shown, nothing reported"},
      {"callIconNaviteData", "the icon advertisement JSON", "shows it in the icon advertisement view",
       "as callNaviteData"},
      {"IconSetActive", "\"true\", or anything else", "shows the icon advertisement view for exactly \"true\", "
       "hides it otherwise", "none: anything but \"true\" hides"},
      {"hideNavite", "none", "closes the native advertisement view without a report", "the text is not read"},
      {"hideIconNavite", "none", "closes the icon advertisement view without a report", "the text is not read"},
      {"callAbPath", "a JSON list of texts", "answers the waiting onAbPath",
       "anything but a JSON list of texts: dropped, the request keeps waiting"},
  };
  return messages;
}

// The spelling must match the table exactly: "callNaviteData" is found, "callNativeData" gives
// nullptr.
const Message* FindMessage(std::string_view name) {
  for (auto& m : Messages())
    if (m.name == name) return &m;
  return nullptr;
}

// Keys of the JSON that callChannel brings, each with its type, its default and its effect.
// Defaults are written as text, so two quote marks stand for an empty string. parentalGate is the
// only boolean that defaults to true: a configuration that leaves it out keeps the gate. With
// showExit false, leaving goes straight to the command described in the Quit row of Commands.
const std::vector<ChannelKey>& ChannelKeys() {
  static const std::vector<ChannelKey> keys = {
      {"channelName", "string: a Channel member's exact name or its number", "Null", "read by no screen"},
      {"mail", "string", "\"\"", "the support address after \"Email:\" / \"客服邮箱:\" where showMail shows it"},
      {"moreGames", "boolean", "false", "the more-games buttons (main panel, the makeover menu, service views)"},
      {"ysclBtn", "boolean", "false", "the privacy-policy buttons"},
      {"showMail", "boolean", "false",
       "the support address line (home screen, settings panel, the makeover menu's information view)"},
      {"showAdIcon", "boolean", "false", "the advertisement icons"},
      {"showExit", "boolean", "false",
       "exit shows the game's own exit panel (true) or goes straight to ADShowQuit (false)"},
      {"showLogout", "boolean", "false", "the logout buttons"},
      {"platform", "string: a Platform member's exact name or its number", "Null", "read by no screen"},
      {"showSideCard", "boolean", "false", "the side cards"},
      {"parentalGate", "boolean", "true",
       "the game's grown-up gate before every outside page (more games, privacy policy, store pages, mail, rate-us); "
       "false for a host that brings its own gate"},
  };
  return keys;
}

namespace {

// Has no Item on purpose: TypeName asks for value first and touches Item only in the branch for
// vectors.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Item = T;
};

template <class T>
std::string TypeName() {
  // The order matters: bool is an integral type too and would read as "integer" if tested later.
  // Vectors recurse on their item, so a vector of std::string gives "array of " + "string" + "s",
  // "array of strings". The last branch takes whatever is left, so a new member type needs a
  // branch of its own before it.
  if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, bool>) return "boolean";
  else if constexpr (std::is_integral_v<T>) return "integer";
  else if constexpr (IsVector<T>::value) return "array of " + TypeName<typename IsVector<T>::Item>() + "s";
  else if constexpr (std::is_same_v<T, TarvNaviteAdItem>) return "TarvNaviteAdItem object";
  else if constexpr (std::is_same_v<T, TarvADConfig>) return "TarvADConfig object";
  else return "TarvIconAd object";
}

// The record reader's own keys, in its order, with the type of each member.
template <class R>
void Keys(std::string_view record, std::vector<AdField>& out) {
  // The type_identity argument picks the definitions for R without creating an R. apply spreads
  // that tuple, and the comma fold adds one AdField for each definition, left to right. declval
  // stands only inside decltype, so it is never run: it yields the member's type, which
  // remove_cvref_t strips of its reference for TypeName. The use stays empty until NativeAdFields
  // fills it.
  std::apply(
      [&](auto... def) {
        (out.push_back({std::string(record), std::string(def.key),
                        TypeName<std::remove_cvref_t<decltype(std::declval<R&>().*(def.member))>>(), {}}),
         ...);
      },
      MakeoverJsonFields(std::type_identity<R>{}));
}

// Record and key identify a line only together: "icon" occurs in both TarvNaviteAdData and
// TarvNaviteAdItem, with different meanings.
struct Use {
  std::string_view record, key, use;
};

// What each field does on screen; every key of the reader has one line.
constexpr Use kUses[] = {
    {"TarvNaviteAdData", "adList", "the advertisements; only the first is shown"},
    {"TarvNaviteAdData", "code", "200: show it; anything else shows nothing"},
    {"TarvNaviteAdData", "config", "the close area and what counts as a click"},
    {"TarvNaviteAdData", "icon", "where the icon view sits (icon view only)"},
    {"TarvNaviteAdItem", "adId", "sent back with every report"},
    {"TarvNaviteAdItem", "title", "the title line"},
    {"TarvNaviteAdItem", "desc", "not shown"},
    {"TarvNaviteAdItem", "source", "the source line"},
    {"TarvNaviteAdItem", "icon", "picture of the small icon layout (icon.type 2); \"\": the first of imgUrlList"},
    {"TarvNaviteAdItem", "imgUrlList", "picture addresses (http or https); the first serves the picture layouts"},
    {"TarvNaviteAdItem", "videoUrlList", "not used"},
    {"TarvNaviteAdItem", "videoRatio", "not used"},
    {"TarvNaviteAdItem", "logoUrl", "not used"},
    {"TarvNaviteAdItem", "clickBtnTxt", "the action button's text (full view)"},
    {"TarvNaviteAdItem", "creativeType", "the layout (table below)"},
    {"TarvNaviteAdItem", "interactionType", "not used"},
    {"TarvADConfig", "closeBgBtn", "a touch on the close area also counts as a click"},
    {"TarvADConfig", "isTest", "paints the close area visibly (green) instead of invisibly"},
    {"TarvADConfig", "isTextBtn", "a touch on the texts counts as a click"},
    {"TarvADConfig", "closeBtnWidth", "width of the close area"},
    {"TarvADConfig", "closeBtnHeight", "height of the close area"},
    {"TarvADConfig", "closePosX", "x of the close area from its anchor"},
    {"TarvADConfig", "closePosY", "y of the close area, downwards from its anchor"},
    {"TarvIconAd", "type", "2: the small icon layout; anything else: the full layout"},
    {"TarvIconAd", "horizontal", "\"left\", \"right\", anything else: the middle"},
    {"TarvIconAd", "vertical", "\"top\", \"bottom\", anything else: the middle"},
    {"TarvIconAd", "horizontal_num", "distance from that edge, in screen units (kept on screen)"},
    {"TarvIconAd", "vertical_num", "distance from that edge, in screen units (kept on screen)"},
};

}  // namespace

std::vector<AdField> NativeAdFields() {
  std::vector<AdField> out;
  // The names given here must equal those in kUses letter for letter, or the fields of that record
  // find no description.
  Keys<TarvNaviteAdData>("TarvNaviteAdData", out);
  Keys<TarvNaviteAdItem>("TarvNaviteAdItem", out);
  Keys<TarvADConfig>("TarvADConfig", out);
  Keys<TarvIconAd>("TarvIconAd", out);
  // Joins the descriptions to the fields by record and key. A field without a line in kUses keeps
  // an empty use, a line without a field is passed over silently, and of two lines for the same
  // field the later one wins.
  for (AdField& f : out)
    for (const Use& u : kUses)
      if (u.record == f.record && u.key == f.key) f.use = u.use;
  return out;
}

// The layout table that the creativeType line in kUses points to: codes, layout, pictures used,
// and what happens without a picture. The codes of a row are one text, so a program looking for
// 103 has to split "2, 3, 4, 102, 103, 104" first. Each listed code below 100 shares its row with
// the code 100 higher. Without a picture, 103 shows nothing, while 107 still appears with its
// texts.
const std::vector<Creative>& CreativeTypes() {
  static const std::vector<Creative> types = {
      {"2, 3, 4, 102, 103, 104", "big picture", "the first of imgUrlList", "nothing shown or reported"},
      {"5, 105", "texts only", "none", "-"},
      {"6, 9, 106, 109", "video (its picture; videos are not played)", "the first of imgUrlList",
       "nothing shown or reported"},
      {"7, 107", "small picture", "the first of imgUrlList", "shown with texts only"},
      {"8, 108", "three pictures", "every address of imgUrlList (the icon view: the first)",
       "nothing shown when imgUrlList is empty"},
      {"any other", "texts only", "none", "-"},
  };
  return types;
}

// The lucky-bag events, each with the video request it makes. The path runs through the other
// tables: ReqOperate names the screen, the host may answer with callAcceptOperate, the event
// opens, and its video ends with callMsg, which brings the prize, or callFail, which does not. The
// rewards quoted in the last column are the same texts that callAcceptOperate accepts.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      {JOperate::RP, "RP",
       "the lucky bag: a gift to tap quickly; when the bar fills, a video; a random prize of 100-300 coins or 1-3 "
       "stamina when it is watched. Game time stands still while it is open; its close button comes after 5 s",
       "ADShowVideo \"Random props\""},
      {JOperate::LBR, "LBR",
       "the lucky-bag rain: bags fall for 20 s; after 3 to 7 caught, a video and a random prize as above; "
       "left alone it ends without one",
       "ADShowVideo \"Lucky bag rain\""},
  };
  return ops;
}

}  // namespace host::protocol
