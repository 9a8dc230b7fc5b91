#pragma once
// Everything that passes between the game and its host, as data: every
// command the game knows, every message it takes, the channel
// configuration's keys and the native advertisement's fields. The host
// integrator's document (docs/host-protocol.md) is generated from these
// tables, tools/host-check reads them, and tests hold them to the code.
#include <string>
#include <string_view>
#include <vector>

namespace host::protocol {

struct Command {
  std::string_view name;
  std::string_view constant;  // the ClientIde member naming it; "" for none
  std::string_view argument;  // what the one text holds
  std::string_view answer;    // what answers it, in words
  std::string_view sentBy;    // when the game sends it; starts with "never" when it does not
  // The messages of which exactly one must answer each request, "|"
  // between them; "" when the game awaits nothing (an answer may still come).
  std::string_view awaits = {};
};
// Commands in the order of the ClientIde catalogue, then the advertisement
// reports.
const std::vector<Command>& Commands();
const Command* FindCommand(std::string_view name);

// Static methods of the host's helper class (the maker's utilities).
struct StaticCall {
  std::string_view className;
  std::string_view method;
  std::string_view arguments;
  std::string_view sentBy;
};
const std::vector<StaticCall>& StaticCalls();

struct Message {
  std::string_view name;
  std::string_view argument;
  std::string_view effect;
  std::string_view badText;  // what a wrong text does
};
const std::vector<Message>& Messages();
const Message* FindMessage(std::string_view name);

// The channel configuration (the JSON text of callChannel), in reading order.
struct ChannelKey {
  std::string_view key;
  std::string_view jsonType;  // "string", "boolean", "string (member name or number)"
  std::string_view defaultValue;
  std::string_view effect;
};
const std::vector<ChannelKey>& ChannelKeys();

// One field of the native advertisement message (callNaviteData,
// callIconNaviteData). Keys and types come from the record reader itself.
struct AdField {
  std::string record;  // TarvNaviteAdData, TarvNaviteAdItem, TarvADConfig, TarvIconAd
  std::string key;
  std::string type;  // JSON type
  std::string use;
};
std::vector<AdField> NativeAdFields();

struct Creative {
  std::string_view codes;  // creativeType values
  std::string_view layout;
  std::string_view pictures;          // which picture addresses it uses
  std::string_view withoutPicture;    // when the first address is ""
};
const std::vector<Creative>& CreativeTypes();

// The lucky-bag operations the host may start with callAcceptOperate.
struct Operation {
  std::string_view type;
  std::string_view constant;  // JOperate member
  std::string_view event;
  std::string_view video;     // the reward video it ends in
};
const std::vector<Operation>& Operations();

// The object the host addresses its messages to.
constexpr std::string_view kReceiverObject = "ClientIdeMessage";

}  // namespace host::protocol
