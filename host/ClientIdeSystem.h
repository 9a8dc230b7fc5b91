#pragma once
// The game's side of the host: every request is a command name and one text.
// Requests with a callback leave it waiting on the message receiver until
// the host's answer arrives as a message.
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ChannelObj.h"

namespace host {

class ClientIdeSystem {
 public:
  using VideoCallback = std::function<void(bool)>;
  using ChannelCallback = std::function<void(ChannelObj)>;
  using TextCallback = std::function<void(std::string)>;
  using PathsCallback = std::function<void(std::vector<std::string>)>;

  // The flag and number overloads take exactly a bool and an integer, so a
  // literal text or a callback never slips into them.
  static void Control(std::string_view name) { ClientRequest(name, "", nullptr); }
  template <class B>
    requires std::same_as<B, bool>
  static void Control(std::string_view name, B test) {
    ClientRequest(TestName(name, test), "", nullptr);
  }
  template <class I>
    requires(std::integral<I> && !std::same_as<I, bool>)
  static void Control(std::string_view name, I index) {
    ClientRequest(name, std::to_string(index), nullptr);
  }
  static void Control(std::string_view name, std::string_view parameter) { ClientRequest(name, parameter, nullptr); }
  template <class B>
    requires std::same_as<B, bool>
  static void Control(std::string_view name, std::string_view parameter, B test) {
    ClientRequest(TestName(name, test), parameter, nullptr);
  }
  static void Control(std::string_view name, std::string_view parameter, VideoCallback callback) {
    ClientRequest(name, parameter, std::move(callback));
  }
  template <class B>
    requires std::same_as<B, bool>
  static void Control(std::string_view name, std::string_view parameter, B test, VideoCallback callback) {
    ClientRequest(TestName(name, test), parameter, std::move(callback));
  }
  static void Control(std::string_view name, ChannelCallback callback) {
    ClientChannelRequest(name, "", std::move(callback));
  }
  static void Control(std::string_view name, std::string_view parameter, ChannelCallback callback) {
    ClientChannelRequest(name, parameter, std::move(callback));
  }
  static void Control(std::string_view name, TextCallback callback) { ClientYsValRequest(name, std::move(callback)); }
  static void Control(std::string_view name, PathsCallback callback) {
    ClientAbPathRequest(name, "", std::move(callback));
  }

  // The four send steps; each stores its callback before the host is called.
  static void ClientRequest(std::string_view name, std::string_view parameter, VideoCallback callback);
  static void ClientChannelRequest(std::string_view name, std::string_view parameter, ChannelCallback callback);
  static void ClientYsValRequest(std::string_view name, TextCallback callback);
  static void ClientAbPathRequest(std::string_view name, std::string_view parameter, PathsCallback callback);
  // The host call itself.
  static void ClientCell(std::string_view name, std::string_view parameter);

 private:
  static std::string TestName(std::string_view name, bool test) {
    return test ? "Test" + std::string(name) : std::string(name);
  }
};

}  // namespace host
