#pragma once
// The message receiver: the one component that takes every host message. It
// lives for the whole run, keeps the channel configuration and answers the
// callbacks that requests left waiting.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "host/ChannelObj.h"
#include "host/ClientIdeSystem.h"
#include "host/HostApp.h"

namespace host {

class ClientIdeMessage : public core::Component, public HostMessageHandler {
 public:
  static void Describe(core::TypeBuilder<ClientIdeMessage>& t);
  // Waiting callbacks (each runs at most once).
  ClientIdeSystem::VideoCallback Action;
  std::deque<ClientIdeSystem::ChannelCallback> ActionCh;  // oldest first
  ClientIdeSystem::TextCallback ActionString;
  ClientIdeSystem::PathsCallback ActionAb;

  static core::InstanceSlot<ClientIdeMessage> Instance;

  // The stored channel configuration.
  Channel initChannel = Channel::Null;
  std::string mail;
  bool showMail = false;
  bool moreGames = false;
  bool ysclBtn = false;
  bool showAdIcon = false;
  bool showLogout = false;
  bool showExit = false;  // set on the scene object; not reset at start
  bool showSideCard = false;
  Platform platform = Platform::Null;
  // False from a host that brings its own grown-up gate; on until a
  // configuration says otherwise.
  bool parentalGate = true;

  void Awake() override;
  void OnDestroy() override;

  // Host messages.
  void callMsg(std::string_view text);
  void callFail(std::string_view text);
  void callChannel(std::string_view text);
  void callYSVal(std::string_view text);
  void callAbPath(std::vector<std::string> paths);
  void callAcceptOperate(std::string_view type);
  void abMask(std::string_view text);
  void callNaviteData(std::string_view text);
  void callIconNaviteData(std::string_view text);
  void IconSetActive(std::string_view text);
  void hideNavite();
  void hideIconNavite();

  bool OnHostMessage(std::string_view message, std::string_view text) override;

  ChannelObj CurrentChannel() const;

 private:
  // Reads a configuration JSON into the stored fields; false when reading
  // stopped (not an object, or a key of the wrong type).
  bool ReadChannel(std::string_view text);
  bool registered_ = false;
};

}  // namespace host
