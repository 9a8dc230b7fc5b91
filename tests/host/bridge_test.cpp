// Sending commands, the waiting callbacks and the host's answers to them.
#include <functional>
#include <optional>

#include "HostFixture.h"
#include "core/scene/Scene.h"
#include "core/util/Log.h"
#include "host/ClientIdeSystem.h"

using host::ChannelObj;
using host::ClientIdeSystem;

namespace {

// Checks both directions of the message bridge. ClientIdeSystem::Control sends a command and, when
// given a callback, parks it in the ClientIdeMessage receiver; a later host message finds the
// parked callback, takes it out and runs it with the answer. Video, text and path callbacks have a
// single slot each, while channel requests wait in a queue. The receiver must exist before a
// callback is passed, and an answer is heard only after the engine has run a frame, which Host()
// does itself.
class BridgeTest : public HostFixture {};

TEST_F(BridgeTest, EveryOverloadSendsItsCommandAndFillsItsSlot) {
  // Names the one place where a case expects its callback to be parked. None stands for commands
  // that leave all four places empty.
  enum Slot { None, Video, ChannelList, Text, Paths };
  struct Case {
    const char* what;
    std::function<void()> send;
    const char* sent;
    Slot slot;
  };
  // These callbacks do nothing; their parameter types matter, because a std::function parameter
  // accepts only a callable that takes its argument, and that selects the overload of Control.
  auto yes = [](bool) {};
  auto channel = [](ChannelObj) {};
  auto text = [](std::string) {};
  auto paths = [](std::vector<std::string>) {};
  // A true test flag puts "Test" before the command name, and false gives the same result as
  // leaving it out. An index is sent as decimal text, so -12 becomes "onReqOperate|-12".
  std::vector<Case> cases = {
      {"(name)", [] { ClientIdeSystem::Control("ADShowMoreExciting"); }, "ADShowMoreExciting|", None},
      {"(name, test)", [] { ClientIdeSystem::Control("ADShowNative", true); }, "TestADShowNative|", None},
      {"(name, test=false)", [] { ClientIdeSystem::Control("ADShowNative", false); }, "ADShowNative|", None},
      {"(name, index)", [] { ClientIdeSystem::Control("onReqOperate", 3); }, "onReqOperate|3", None},
      {"(name, negative index)", [] { ClientIdeSystem::Control("onReqOperate", -12); }, "onReqOperate|-12", None},
      {"(name, parameter)", [] { ClientIdeSystem::Control("ADShowNative", "101"); }, "ADShowNative|101", None},
      {"(name, parameter, test)", [] { ClientIdeSystem::Control("ADShowNative", "103", true); },
       "TestADShowNative|103", None},
      {"(name, parameter, yes/no)", [&] { ClientIdeSystem::Control("ADShowVideo", "unLock", yes); },
       "ADShowVideo|unLock", Video},
      {"(name, parameter, test, yes/no)", [&] { ClientIdeSystem::Control("ADShowVideo", "sign", true, yes); },
       "TestADShowVideo|sign", Video},
      {"yes/no on a command that is no video stores nothing",
       [&] { ClientIdeSystem::Control("ADShowAlert", "hi", yes); }, "ADShowAlert|hi", None},
      {"(name, channel)", [&] { ClientIdeSystem::Control("onChannelInfo", channel); }, "onChannelInfo|", ChannelList},
      {"(name, parameter, channel)", [&] { ClientIdeSystem::Control("onChannelInfo", "p", channel); },
       "onChannelInfo|p", ChannelList},
      {"(name, text)", [&] { ClientIdeSystem::Control("YinSiZhengCeVal", text); }, "YinSiZhengCeVal|", Text},
      {"(name, list of texts)", [&] { ClientIdeSystem::Control("onAbPath", paths); }, "onAbPath|", Paths},
  };
  auto* r = MakeReceiver();
  Sent();
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties all four places, so that a callback parked by an earlier case cannot pass for one
    // parked by this case.
    r->Action = nullptr;
    r->ActionCh.clear();
    r->ActionString = nullptr;
    r->ActionAb = nullptr;
    c.send();
    EXPECT_EQ(Sent(), std::vector<std::string>{c.sent});
    // All four places are compared in every case, so a callback that also landed in a wrong slot
    // fails the test.
    EXPECT_EQ(static_cast<bool>(r->Action), c.slot == Video);
    EXPECT_EQ(r->ActionCh.size(), c.slot == ChannelList ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(r->ActionString), c.slot == Text);
    EXPECT_EQ(static_cast<bool>(r->ActionAb), c.slot == Paths);
  }
}

TEST_F(BridgeTest, WithoutReceiverOnlyCommandsWithoutCallbackAreSent) {
  core::LogCapture log;
  // A callback has nowhere to wait without a receiver, so these four commands are held back and
  // logged. Sending them would ask the host for an answer nobody could hear.
  ClientIdeSystem::Control("ADShowVideo", "unLock", [](bool) {});
  ClientIdeSystem::Control("onChannelInfo", [](ChannelObj) {});
  ClientIdeSystem::Control("YinSiZhengCeVal", [](std::string) {});
  ClientIdeSystem::Control("onAbPath", [](std::vector<std::string>) {});
  // This command expects no answer and therefore goes out without a receiver.
  ClientIdeSystem::Control("ADShowNative", "101");
  EXPECT_EQ(Sent(), std::vector<std::string>{"ADShowNative|101"});
  EXPECT_TRUE(log.Contains("not sent: no message receiver"));
}

TEST_F(BridgeTest, ReceiverStartsOnceSurvivesScenesAndAnnouncesItself) {
  auto* first = MakeReceiver(/*showExit=*/true);
  EXPECT_EQ(host::ClientIdeMessage::Instance.Get(), first);
  // The receiver is moved to the survivors' scene, so a change of scene does not take it away
  // together with its waiting callbacks.
  EXPECT_EQ(first->Object().OwnerScene(), &core::Scenes::Survivors());
  EXPECT_TRUE(first->showExit);  // kept from the scene object
  // A second receiver removes itself while waking and leaves Instance on the first. It does so
  // without announcing itself, which is why onReady is recorded only once below.
  auto* second = MakeReceiver(false, "Second");
  EXPECT_TRUE(second->Object().IsDestroyed());
  EXPECT_EQ(host::ClientIdeMessage::Instance.Get(), first);
  EXPECT_EQ(Sent(), std::vector<std::string>{"onReady|"});
}

// Each case: the messages the host sends, then what the waiting video
// callback heard.
TEST_F(BridgeTest, VideoAnswers) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> messages;
    std::vector<bool> heard;
  };
  // Empty text means different things to the two messages: callMsg ignores it and leaves the
  // callback parked, while callFail answers false whatever its text is. The text itself never
  // reaches the callback, which hears only yes or no.
  std::vector<Case> cases = {
      {{{"callMsg", "ok"}}, {true}},
      {{{"callMsg", ""}}, {}},                               // empty: keeps waiting
      {{{"callMsg", ""}, {"callFail", ""}}, {false}},        // ...and a later failure answers
      {{{"callFail", ""}}, {false}},
      {{{"callFail", "no fill"}, {"callMsg", "late"}}, {false}},  // at most once
      {{{"callMsg", "a"}, {"callMsg", "b"}}, {true}},
  };
  auto* r = MakeReceiver();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<bool> heard;
    ClientIdeSystem::Control("ADShowVideo", "unLock", [&](bool ok) { heard.push_back(ok); });
    for (auto [m, t] : cases[i].messages) Host(m, t);
    EXPECT_EQ(heard, cases[i].heard);
    // The case with only an empty callMsg leaves its callback waiting. That callback refers to
    // this round's heard, which ends with the round, so it must not stay parked for a later
    // message.
    r->Action = nullptr;
  }
  core::LogCapture log;
  // With no callback parked neither message has anything to call, but the text of the failure
  // still reaches the log.
  Host("callMsg", "nobody waits");
  Host("callFail", "nobody waits");
  EXPECT_TRUE(log.Contains("err：nobody waits"));
}

TEST_F(BridgeTest, SecondVideoRequestReplacesTheWaitingOne) {
  MakeReceiver();
  int first = 0, second = 0;
  ClientIdeSystem::Control("ADShowVideo", "unLock", [&](bool) { ++first; });
  // The sum tells the outcomes apart: one success gives 1, a failure would add 100, and a second
  // success would give 2.
  ClientIdeSystem::Control("ADShowVideo", "Coins", true, [&](bool ok) { second += ok ? 1 : 100; });
  Host("callMsg", "ok");
  // The first message emptied the slot, so this one finds no callback and changes neither counter.
  Host("callMsg", "ok");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(BridgeTest, CallbackMayAskAgainFromInsideItsAnswer) {
  MakeReceiver();
  std::vector<bool> heard;
  // A named std::function lets the callback pass itself on as the next request. The size check
  // stops the chain after one repeat.
  std::function<void(bool)> again = [&](bool ok) {
    heard.push_back(ok);
    // The new request is parked while the old answer is still being handled. The receiver
    // therefore has to empty its slot before it runs the callback; emptying it afterwards would
    // wipe out this request, and the second message would go unheard.
    if (heard.size() == 1) ClientIdeSystem::Control("ADShowVideo", "unLock", again);
  };
  ClientIdeSystem::Control("ADShowVideo", "unLock", again);
  Host("callFail", "");
  Host("callMsg", "ok");
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// Channel configuration messages against a receiver that already holds a
// full configuration.
TEST_F(BridgeTest, ChannelMessages) {
  // The fields stand in the order in which the receiver reads the keys. That order decides what a
  // bad key leaves untouched, so the expected values below depend on it.
  struct Fields {
    host::Channel channel;
    const char* mail;
    bool moreGames, ysclBtn, showMail, showAdIcon, showExit, showLogout;
    host::Platform platform;
    bool showSideCard;
  };
  // This text is loaded before each case. Its values differ from the defaults in every field, so a
  // key that was reset can be told from one that was left alone.
  const char* full =
      R"({"channelName":"huawei","mail":"old@x.cn","moreGames":true,"ysclBtn":true,"showMail":true,)"
      R"("showAdIcon":true,"showExit":true,"showLogout":true,"platform":"Pc","showSideCard":true})";
  const Fields before{host::Channel::huawei, "old@x.cn", true, true, true, true, true, true, host::Platform::Pc, true};
  const Fields defaults{host::Channel::Null, "", false, false, false, false, false, false, host::Platform::Null, false};
  struct Case {
    // Channel and platform names must match exactly, so "Vivo" and "pc" are refused. A number is
    // accepted only inside a string: "7" selects oppo, while a bare 7 is refused.
    const char* text;
    bool answered;
    Fields after;
  };
  using C = host::Channel;
  using P = host::Platform;
  // The reader goes by its own key order, not by the order in the text, and a missing key is
  // stored as its default. Take "platform":"pc": the eight keys before platform are missing and
  // reset, then the bad name stops the reading, so platform stays Pc and showSideCard stays true.
  // With a bad moreGames, the false given for ysclBtn is not reached and the old true remains.
  std::vector<Case> cases = {
      {R"({"channelName":"vivo","mail":"a@b.c","moreGames":false,"ysclBtn":true,"showMail":false,"showAdIcon":true,)"
       R"("showExit":false,"showLogout":true,"platform":"Android","showSideCard":false,"extra":[1,2]})",
       true, {C::vivo, "a@b.c", false, true, false, true, false, true, P::Android, false}},
      {"", true, before},  // the stored configuration
      {R"({"mail":"only@x"})", true, {C::Null, "only@x", false, false, false, false, false, false, P::Null, false}},
      {R"({})", true, defaults},
      {R"({"channelName":"7","platform":"4"})", true,
       {C::oppo, "", false, false, false, false, false, false, P::Ohter, false}},
      // A bad key stops reading: earlier keys are stored, later ones stay.
      {R"({"channelName":"Vivo","mail":"new@x"})", false, before},
      {R"({"channelName":"99"})", false, before},  // a number of no channel
      {R"({"channelName":7})", false, before},
      {R"({"channelName":"xiaomi","mail":5,"moreGames":false})", false,
       {C::xiaomi, "old@x.cn", true, true, true, true, true, true, P::Pc, true}},
      {R"({"moreGames":"true","ysclBtn":false})", false,
       {C::Null, "", true, true, true, true, true, true, P::Pc, true}},
      {R"({"showExit":null})", false, {C::Null, "", false, false, false, false, true, true, P::Pc, true}},
      {R"({"platform":"pc"})", false, {C::Null, "", false, false, false, false, false, false, P::Pc, true}},
      {R"({"platform":5,"showSideCard":false})", false,
       {C::Null, "", false, false, false, false, false, false, P::Pc, true}},
      // Not an object: nothing is stored.
      {"[1,2]", false, before},
      {"\"text\"", false, before},
      {"{\"mail\":", false, before},
      {"not json", false, before},
  };
  auto* r = MakeReceiver();
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Removes a request that the case before left unanswered. Its callback writes to that round's
    // got, which no longer exists.
    r->ActionCh.clear();
    // Called directly and before the new request is queued; the other way round, this message
    // would answer the request that belongs to the case.
    r->callChannel(full);
    std::optional<ChannelObj> got;
    ClientIdeSystem::Control("onChannelInfo", [&](ChannelObj o) { got = o; });
    Host("callChannel", c.text);
    const Fields& f = c.after;
    // Applied to the receiver's own state and to the object given to the callback, so both have to
    // agree with the expected fields.
    auto check = [&](const ChannelObj& o) {
      EXPECT_EQ(o.initChannel, f.channel);
      EXPECT_EQ(o.mail, f.mail);
      EXPECT_EQ(o.moreGames, f.moreGames);
      EXPECT_EQ(o.ysclBtn, f.ysclBtn);
      EXPECT_EQ(o.showMail, f.showMail);
      EXPECT_EQ(o.showAdIcon, f.showAdIcon);
      EXPECT_EQ(o.showExit, f.showExit);
      EXPECT_EQ(o.showLogout, f.showLogout);
      EXPECT_EQ(o.platform, f.platform);
      EXPECT_EQ(o.showSideCard, f.showSideCard);
    };
    check(r->CurrentChannel());
    EXPECT_EQ(got.has_value(), c.answered);
    if (got) check(*got);
    EXPECT_EQ(r->ActionCh.size(), c.answered ? 0u : 1u);  // unanswered: still first in line
  }
}

TEST_F(BridgeTest, OneChannelMessageAnswersOneRequestOldestFirst) {
  auto* r = MakeReceiver(/*showExit=*/true);
  std::vector<std::string> heard;
  // Channel requests queue up, unlike video requests, where the second replaces the first. The
  // prefixes a and b show which request heard which message.
  ClientIdeSystem::Control("onChannelInfo", [&](ChannelObj o) { heard.push_back("a:" + o.mail); });
  ClientIdeSystem::Control("onChannelInfo", [&](ChannelObj o) { heard.push_back("b:" + o.mail); });
  Host("callChannel", "");  // right after start: start values, showExit from the scene
  EXPECT_EQ(heard, std::vector<std::string>{"a:"});
  EXPECT_TRUE(r->showExit);
  Host("callChannel", R"({"mail":"x@y"})");
  Host("callChannel", R"({"mail":"z@y"})");  // nobody waits: only stored
  EXPECT_EQ(heard, (std::vector<std::string>{"a:", "b:x@y"}));
  // The third message found the queue empty, yet its mail was stored, so storing does not depend
  // on somebody waiting.
  EXPECT_EQ(r->mail, "z@y");
}

TEST_F(BridgeTest, PrivacyTextAndAssetPathAnswers) {
  MakeReceiver();
  core::LogCapture log;
  std::vector<std::string> texts;
  // The brackets make an empty answer visible: "[]" shows that the callback did run with empty
  // text. Here empty text counts as an answer, whereas callMsg would have kept waiting.
  ClientIdeSystem::Control("YinSiZhengCeVal", [&](std::string t) { texts.push_back("[" + t + "]"); });
  Host("callYSVal", "");
  Host("callYSVal", "again");
  EXPECT_EQ(texts, std::vector<std::string>{"[]"});
  EXPECT_TRUE(log.Contains("没有接收到参数"));

  std::vector<std::vector<std::string>> lists;
  ClientIdeSystem::Control("onAbPath", [&](std::vector<std::string> p) { lists.push_back(p); });
  Host("callAbPath", R"(["a", 1])");  // not a list of texts: dropped, still waiting
  Host("callAbPath", R"(["a/b.ab","c.ab"])");
  // The valid list before this one used up the waiting callback, so this list reaches nobody.
  Host("callAbPath", R"(["late"])");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{"a/b.ab", "c.ab"}));
}

TEST_F(BridgeTest, UnknownObjectsAndOperationsAreDropped) {
  MakeReceiver();
  int heard = 0;
  ClientIdeSystem::Control("ADShowVideo", "unLock", [&](bool) { ++heard; });
  core::LogCapture log;
  // An unknown object name, a name with a path behind it and an unknown operation are all dropped
  // at delivery. The video callback must survive all three, since the correctly addressed message
  // further down still has to answer it.
  host::SendHostMessage("Nobody", "callMsg", "ok");
  host::SendHostMessage("ClientIdeMessage/x", "callMsg", "ok");
  host::SendHostMessage("ClientIdeMessage", "noSuchOperation", "ok");
  engine.Frame();
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(log.Contains("no object named \"Nobody\""));
  EXPECT_TRUE(log.Contains("has no such operation"));
  host::SendHostMessage("ClientIdeMessage", "callMsg", "ok");  // addressed by the object's name
  engine.Frame();
  EXPECT_EQ(heard, 1);
}

TEST_F(BridgeTest, OperationsOpenCopiesOfTheirTemplate) {
  MakeReceiver();
  core::LogCapture log;
  Host("callAcceptOperate", "Lucky bag rain");  // no JOperateFunction yet
  EXPECT_TRUE(log.Contains("no JOperateFunction"));

  std::vector<std::string> made;
  // The loader notes each path and returns an inactive object under the given parent. Being active
  // at the end is therefore the work of the operation, not of the loader.
  host::JOperateFunction::SetTemplateLoader([&](std::string_view path, core::SceneObject* parent) {
    made.emplace_back(path);
    return core::SceneObject::Create(std::string(path), parent, false);
  });
  auto* ops = core::SceneObject::Create("Ops")->AddComponent<host::JOperateFunction>();
  ops->LBR = "Events/Rain";
  ops->RP = "Events/Bag";
  // Each exact name opens a new copy, even when repeated, and names in another letter case or
  // empty open nothing. Six messages thus give three copies, in the order of the messages.
  for (const char* type : {"Lucky bag rain", "Lucky bag rain", "lucky bag rain", "Random props", "RANDOM PROPS", ""})
    Host("callAcceptOperate", type);
  EXPECT_EQ(made, (std::vector<std::string>{"Events/Rain", "Events/Rain", "Events/Bag"}));
  ASSERT_EQ(ops->Object().ChildCount(), 3u);
  for (auto& ch : ops->Object().Children()) EXPECT_TRUE(ch->ActiveSelf());
}

TEST_F(BridgeTest, NativeAdvertisementMessagesReachTheViews) {
  MakeReceiver();
  {
    core::LogCapture log;  // no views linked: logged, nothing else
    for (const char* m : {"callNaviteData", "callIconNaviteData", "IconSetActive", "abMask", "hideNavite",
                          "hideIconNavite"})
      Host(m, "{}");
    Host("callNaviteData", "");
    EXPECT_TRUE(log.Contains("原生加载失败"));
    EXPECT_TRUE(log.Contains("请添加广告预制体"));
    EXPECT_TRUE(log.Contains("请添加ICON广告预制体"));
  }
  std::vector<std::string> calls;
  // The hooks are shared by the whole program, and the fixture's TearDown clears them again.
  auto& hooks = host::NativeAdViewHooks();
  hooks.showNative = [&](std::string_view j) { calls.push_back("native " + std::string(j)); return host::NativeAdResult::Shown; };
  hooks.setIconShow = [&](bool show) { calls.push_back(show ? "icon on" : "icon off"); return true; };
  hooks.closeIcon = [&] { calls.push_back("icon closed"); return true; };
  Host("callNaviteData", R"({"code":200})");
  Host("IconSetActive", "true");
  // Only the exact text "true" switches the icon on; with a capital letter it counts as off.
  Host("IconSetActive", "True");
  Host("hideIconNavite");
  EXPECT_EQ(calls, (std::vector<std::string>{"native {\"code\":200}", "icon on", "icon off", "icon closed"}));
}

TEST(RecordingHostTest, WritesOneJsonLinePerCommand) {
  // The quotes inside the text are escaped and the Chinese characters stay as they are. The last
  // field is empty here, so the line has no "class" key.
  host::HostCommand c{"ADShowAlert", "恭喜 \"500\"", 7, {}};
  EXPECT_EQ(host::CommandJsonLine(c), R"({"command":"ADShowAlert","text":"恭喜 \"500\"","frame":7})");
  // Neither byte is valid UTF-8, and each is replaced by its own U+FFFD, written EF BF BD below,
  // so the line remains valid JSON.
  host::HostCommand bad{"x", std::string("\xff\xfe", 2), 0, "com.velm.consolivelmutils.Utills"};
  EXPECT_EQ(host::CommandJsonLine(bad),
            "{\"command\":\"x\",\"text\":\"\xEF\xBF\xBD\xEF\xBF\xBD\",\"frame\":0,"
            "\"class\":\"com.velm.consolivelmutils.Utills\"}");
}

}  // namespace
