// Host texts are outside input: random and mutated texts must never crash a
// message handler or throw out of it, and no callback may run twice.
#include <random>

#include "HostFixture.h"
#include "core/util/Log.h"
#include "host/ClientIdeSystem.h"

namespace {

// Feeds one receiver 4000 generated texts, each under 13 message names, and sends some also
// through host::DeliverHostMessage followed by a frame. About two thirds come from Mutate, which
// damages realistic samples; the others are raw random bytes. Meanwhile ask registers batches of
// callbacks whose counters, read at the end, show whether one ran twice. Huge and deeply nested
// texts follow, and a last ordinary video request shows that the receiver still answers.
class FuzzTest : public HostFixture {};

// Applies one to four edits, each at a freshly drawn byte position. Working on bytes, not
// characters, it can also split a UTF-8 sequence or a JSON escape.
std::string Mutate(std::string s, std::mt19937& rng) {
  static const std::string pieces[] = {"{", "}", "[", "]", "\"", ":", ",", "true", "false", "null", "1e999",
                                       "-0", "\\u0000", "\\ud800", "\xff", "\xc3", "\"channelName\"", "\"vivo\"",
                                       "\"mail\"", "\"platform\"", "99999999999999999999"};
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    // The position may equal the length, which insert and substr accept. Overwriting s[at] there
    // is not allowed, so that case tests at first.
    size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (rng() % 4) {
      case 0: if (!s.empty() && at < s.size()) s.erase(at, 1 + rng() % 4); break;
      case 1: s.insert(at, pieces[rng() % std::size(pieces)]); break;
      case 2: if (!s.empty() && at < s.size()) s[at] = static_cast<char>(rng() % 256); break;
      // Repeats the stretch between at / 2 and at: "ok" with at = 2 becomes "ok" + "k". Since at /
      // 2 never passes the end, substr cannot throw.
      case 3: s = s.substr(0, at) + s.substr(at / 2); break;
    }
  }
  return s;
}

TEST_F(FuzzTest, RandomAndMutatedTextsReachEveryHandlerSafely) {
  auto* r = MakeReceiver();
  host::JOperateFunction::SetTemplateLoader(
      [](std::string_view, core::SceneObject* parent) { return core::SceneObject::Create("copy", parent, false); });
  core::SceneObject::Create("Ops")->AddComponent<host::JOperateFunction>()->LBR = "x";

  const std::vector<std::string> samples = {
      R"({"channelName":"vivo","mail":"a@b.c","moreGames":true,"ysclBtn":false,"showMail":true,"showAdIcon":true,"showExit":false,"showLogout":true,"platform":"Android","showSideCard":true})",
      R"({"code":200,"adList":[{"adId":"1","title":"t","imgUrlList":["http://x/y.png"],"creativeType":2}],"config":{"isTest":true},"icon":{"type":2,"horizontal":"left"}})",
      R"(["a.ab","b.ab"])", "true", "Lucky bag rain", "ok", ""};
  const std::vector<std::string> messages = {"callMsg", "callFail", "callChannel", "callYSVal", "callAcceptOperate",
                                             "abMask", "callNaviteData", "callIconNaviteData", "IconSetActive",
                                             "hideNavite", "hideIconNavite", "callAbPath", "unknownOperation"};
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(20240607);
  std::vector<int> videoCalls, channelCalls, textCalls;
  // The index i is captured by value to tie the callbacks to their own batch. The vectors are
  // captured by reference and indexed at call time, so growth by later batches does no harm.
  auto ask = [&] {
    videoCalls.push_back(0);
    channelCalls.push_back(0);
    textCalls.push_back(0);
    size_t i = videoCalls.size() - 1;
    host::ClientIdeSystem::Control("ADShowVideo", "unLock", [&, i](bool) { ++videoCalls[i]; });
    host::ClientIdeSystem::Control("onChannelInfo", [&, i](host::ChannelObj) { ++channelCalls[i]; });
    host::ClientIdeSystem::Control("YinSiZhengCeVal", [&, i](std::string) { ++textCalls[i]; });
  };
  const core::LogLevel level = core::Log::Level();
  core::Log::SetLevel(core::LogLevel::Off);  // thousands of expected complaints
  for (int i = 0; i < 4000; ++i) {
    std::string text;
    switch (i % 3) {
      case 0: {
        text.resize(rng() % 64);
        for (auto& ch : text) ch = static_cast<char>(rng() % 256);
        break;
      }
      default: text = Mutate(samples[rng() % samples.size()], rng); break;
    }
    // Makes 80 batches, at i = 0, 50 and so on up to 3950, so new requests arrive among older
    // ones.
    if (i % 50 == 0) ask();
    for (auto& m : messages) EXPECT_NO_THROW(r->OnHostMessage(m, text)) << m << " " << text;
    if (i % 100 == 0) {
      host::DeliverHostMessage(messages[rng() % messages.size()], text);
      engine.Frame();
    }
  }
  // Deep nesting and a long text.
  for (const std::string& text : {std::string(100000, '['), std::string(50000, '{') + std::string(50000, '}'),
                                  std::string(70000, 'a')})
    for (auto& m : messages) EXPECT_NO_THROW(r->OnHostMessage(m, text));
  core::Log::SetLevel(level);
  for (size_t i = 0; i < videoCalls.size(); ++i) {
    // Zero is accepted, because random text need not answer a batch; a second call is the failure.
    EXPECT_LE(videoCalls[i], 1);
    EXPECT_LE(channelCalls[i], 1);
    EXPECT_LE(textCalls[i], 1);
  }
  // The receiver still works afterwards.
  bool heard = false;
  host::ClientIdeSystem::Control("ADShowVideo", "unLock", [&](bool ok) { heard = ok; });
  Host("callMsg", "ok");
  EXPECT_TRUE(heard);
}

}  // namespace
