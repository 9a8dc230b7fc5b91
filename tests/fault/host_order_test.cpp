// Host answers out of order, twice, in bursts, late or with the receiver
// gone: every waiting callback runs at most once, only for a message that
// came after its request, and nothing crashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostFixture.h"
#include "core/util/Log.h"
#include "host/ClientIdeSystem.h"

namespace {

using host::ClientIdeSystem;

class HostOrder : public HostFixture {
 protected:
  // Steps: "V" / "C" / "T" / "P" ask for a video, the channel, the privacy
  // text, the asset paths; "q:NAME:TEXT" queues a host message; "f" runs a
  // frame (delivering what is queued); "kill" destroys the receiver (and
  // runs the frame that removes it); "new" starts a receiver.
  std::vector<int> Play(const std::vector<std::string>& steps) {
    std::vector<int> calls;
    calls.reserve(steps.size());
    for (const std::string& s : steps) {
      auto track = [&calls] {
        calls.push_back(0);
        return calls.size() - 1;
      };
      if (s == "V") {
        size_t i = track();
        ClientIdeSystem::Control("ADShowVideo", "unLock", [&calls, i](bool) { ++calls[i]; });
      } else if (s == "C") {
        size_t i = track();
        ClientIdeSystem::Control("onChannelInfo", [&calls, i](host::ChannelObj) { ++calls[i]; });
      } else if (s == "T") {
        size_t i = track();
        ClientIdeSystem::Control("YinSiZhengCeVal", [&calls, i](std::string) { ++calls[i]; });
      } else if (s == "P") {
        size_t i = track();
        ClientIdeSystem::Control("onAbPath", [&calls, i](std::vector<std::string>) { ++calls[i]; });
      } else if (s == "f") {
        engine.Frame();
      } else if (s == "kill") {
        if (auto* r = host::ClientIdeMessage::Instance.Get()) core::SceneObject::Destroy(&r->Object());
        engine.Frame();
      } else if (s == "new") {
        MakeReceiver();
      } else if (s.rfind("q:", 0) == 0) {
        size_t colon = s.find(':', 2);
        host::DeliverHostMessage(s.substr(2, colon - 2), colon == std::string::npos ? "" : s.substr(colon + 1));
      } else {
        ADD_FAILURE() << "unknown step " << s;
      }
    }
    engine.RunFrames(2);
    return calls;
  }
};

TEST_F(HostOrder, EveryCallbackRunsAtMostOnceAndOnlyAfterItsRequest) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<int> calls;
  };
  const std::vector<Case> cases = {
      {"an answer before any request answers nothing later", {"q:callMsg:ok", "f", "V", "f", "f"}, {0}},
      {"two answers in one frame", {"V", "q:callMsg:ok", "q:callMsg:ok", "f"}, {1}},
      {"failure and success in one frame", {"V", "q:callFail:", "q:callMsg:ok", "f"}, {1}},
      {"a success after the answer", {"V", "q:callFail:", "f", "q:callMsg:ok", "f"}, {1}},
      {"three channel answers for two requests", {"C", "C", "q:callChannel:{}", "q:callChannel:", "q:callChannel:{}", "f"},
       {1, 1}},
      {"a broken channel answer waits for a good one", {"C", "C", "q:callChannel:[1]", "q:callChannel:", "f"}, {1, 0}},
      {"the privacy text twice", {"T", "q:callYSVal:a", "q:callYSVal:b", "f"}, {1}},
      {"the paths twice", {"P", "q:callAbPath:[\"a\"]", "f", "q:callAbPath:[\"b\"]", "f"}, {1}},
      {"every kind at once, answers in another order",
       {"V", "C", "T", "P", "q:callAbPath:[]", "q:callYSVal:x", "q:callChannel:", "q:callFail:", "f",
        "q:callMsg:ok", "q:callChannel:", "q:callAbPath:[]", "f"},
       {1, 1, 1, 1}},
      {"the receiver is gone when the answer comes", {"V", "kill", "q:callMsg:ok", "f"}, {0}},
      {"a new receiver does not take the old one's callbacks", {"V", "C", "kill", "new", "q:callMsg:ok", "q:callChannel:", "f"},
       {0, 0}},
      {"asked while no receiver exists", {"kill", "V", "new", "q:callMsg:ok", "f"}, {0}},
      {"the receiver goes while the answer is queued", {"V", "q:callMsg:ok", "kill"}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (auto* r = host::ClientIdeMessage::Instance.Get()) core::SceneObject::Destroy(&r->Object());
    engine.Frame();
    MakeReceiver();
    core::LogCapture log;  // dropped answers are logged, not thrown
    EXPECT_EQ(Play(c.steps), c.calls);
  }
}

TEST_F(HostOrder, ACallbackThatEndsTheReceiverStopsTheRestCleanly) {
  MakeReceiver();
  int video = 0, channel = 0;
  ClientIdeSystem::Control("ADShowVideo", "unLock", [&](bool) {
    ++video;
    core::SceneObject::Destroy(&host::ClientIdeMessage::Instance->Object());
  });
  ClientIdeSystem::Control("onChannelInfo", [&](host::ChannelObj) { ++channel; });
  core::LogCapture log;
  host::DeliverHostMessage("callMsg", "ok");
  host::DeliverHostMessage("callMsg", "again");
  host::DeliverHostMessage("callChannel", "");
  engine.RunFrames(3);
  EXPECT_EQ(video, 1);
  EXPECT_EQ(channel, 0);
  EXPECT_FALSE(host::ClientIdeMessage::Instance);
  // A receiver made afterwards works as the first did.
  MakeReceiver();
  ClientIdeSystem::Control("onChannelInfo", [&](host::ChannelObj) { ++channel; });
  Host("callChannel", "");
  EXPECT_EQ(channel, 1);
}

}  // namespace
