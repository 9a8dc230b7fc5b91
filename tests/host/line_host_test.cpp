// The host over lines: the text form, a game talking to a host program over
// a real local socket, and the catalogue held to what the code does.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "HostFixture.h"
#include "core/util/Log.h"
#include "host/ChannelObj.h"
#include "host/ClientIde.h"
#include "host/HostProtocol.h"
#include "host/LineHost.h"

namespace {

// Checks the line protocol from its text form up to a running game. The first tests use the
// escaping, parsing and LineReader functions alone. LineHostTest then installs a connected
// LineHost and plays the host program on the accepted socket: commands leave through
// ClientIdeSystem::Control, and answers come back when Frames polls the line and runs the engine.
// The last tests compare the tables in host::protocol with the receiver, the ClientIde constants
// and the channel reader.
TEST(LineText, EscapesRoundTripAndBadLinesSayWhy) {
  // Holds the four characters that have an escape, plus multi-byte UTF-8, which must come back
  // unchanged.
  const std::string text = "two\nlines\twith \\ and \r and 中文";
  std::string back, why;
  ASSERT_TRUE(host::UnescapeLineText(host::EscapeLineText(text), back, why)) << why;
  EXPECT_EQ(back, text);

  host::HostLine l;
  // The input holds a backslash and an n as two characters, which parsing turns into one newline.
  // What follows the message name is the text, so its own spaces stay.
  ASSERT_TRUE(host::ParseHostLine("msg ClientIdeMessage callChannel {\\n \"a\": 1}", l, why)) << why;
  EXPECT_EQ(l.kind, host::HostLine::Kind::Msg);
  EXPECT_EQ(l.first, "ClientIdeMessage");
  EXPECT_EQ(l.second, "callChannel");
  EXPECT_EQ(l.text, "{\n \"a\": 1}");
  // A message without a text is valid and gives an empty one.
  ASSERT_TRUE(host::ParseHostLine("msg ClientIdeMessage hideNavite", l, why)) << why;
  EXPECT_EQ(l.text, "");
  ASSERT_TRUE(host::ParseHostLine("call ADShowVideo Random props\r", l, why)) << why;  // CRLF
  EXPECT_EQ(l.text, "Random props");

  struct Case {
    std::string line, why;
  };
  // Each why is only a part of the expected complaint. The doubled space in the fourth entry makes
  // the object name empty. The explicit length 31 is 4 + 17 + 8 for the three words with their
  // spaces, plus the a and the control byte.
  const Case bad[] = {
      {"", "unknown line"},
      {"message ClientIdeMessage callMsg ok", "unknown line \"message\""},
      {"msg ClientIdeMessage", "msg needs an object and a message"},
      {"msg  callMsg ok", "msg needs an object and a message"},
      {"msg Client/Ide callMsg ok", "is not a name"},
      {"msg ClientIdeMessage callMsg a\\qb", "is not \\\\, \\n, \\r or \\t"},
      {"msg ClientIdeMessage callMsg end\\", "is not \\\\, \\n, \\r or \\t"},
      {std::string("msg ClientIdeMessage callMsg a\x01", 31), "a control character"},
      {"msg ClientIdeMessage callMsg \xc3\x28", "not UTF-8"},
      {"msg ClientIdeMessage callMsg \xed\xa0\x80", "not UTF-8"},  // a surrogate
      {"quit now", "quit takes nothing"},
  };
  for (const Case& c : bad) {
    std::string w;
    EXPECT_FALSE(host::ParseHostLine(c.line, l, w)) << c.line;
    EXPECT_NE(w.find(c.why), std::string::npos) << c.line << " -> " << w;
  }
}

TEST(LineText, OverLongLinesAreReportedOnceAndSkipped) {
  host::LineReader r;
  r.Feed("first\n");
  // Already ten bytes past the limit with no newline yet. The y bytes fed next belong to the same
  // line, so they must neither cause a second report nor come out as text.
  r.Feed(std::string(host::kMaxLine + 10, 'x'));
  r.Feed(std::string(100, 'y'));
  r.Feed("\nlast\n");
  std::string line, problem;
  ASSERT_TRUE(r.Next(line, problem));
  EXPECT_EQ(line, "first");
  // Next also returns true for a line it had to skip, so a caller has to look at problem before
  // using line.
  ASSERT_TRUE(r.Next(line, problem));
  EXPECT_NE(problem.find("longer than"), std::string::npos);
  // The skipped line keeps its number, so numbers in later complaints still match what the host
  // wrote.
  EXPECT_EQ(r.LineNumber(), 2u);
  ASSERT_TRUE(r.Next(line, problem));
  EXPECT_TRUE(problem.empty());
  EXPECT_EQ(line, "last");
  EXPECT_EQ(r.LineNumber(), 3u);
  // False means that no complete line is waiting.
  EXPECT_FALSE(r.Next(line, problem));
}

// A host program on the other end of a real local socket.
class LineHostTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // The process id in the folder name keeps test processes running at the same time off each
    // other's socket.
    dir_ = std::filesystem::temp_directory_path() / ("line-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "h.sock").string();
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, path_.c_str());
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener_, 1), 0);
    std::string error;
    // The listening socket's backlog lets the connection complete before accept is called, so a
    // single thread can play both sides.
    auto lines = host::LineHost::Connect(path_, error);
    ASSERT_TRUE(lines) << error;
    // Taken before ownership moves to InstallHost; the pointer is for use only until TearDown
    // installs nullptr.
    line_ = lines.get();
    host::InstallHost(std::move(lines));
    peer_ = ::accept(listener_, nullptr, nullptr);
    ASSERT_GE(peer_, 0);
  }
  void TearDown() override {
    host::InstallHost(nullptr);
    // A test that closes the peer itself sets it to -1, so the descriptor is not closed twice.
    if (peer_ >= 0) ::close(peer_);
    ::close(listener_);
    std::filesystem::remove_all(dir_);
  }
  // The game reads between frames: a long write runs frames until it is in.
  void HostWrites(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
      // Game and host share this thread, so a blocking send into a full socket buffer would wait
      // forever for a reader. When nothing can be sent, a frame runs and lets the game read; done
      // keeps the place after a partial send.
      ssize_t n = ::send(peer_, text.data() + done, text.size() - done, MSG_DONTWAIT);
      if (n > 0) done += static_cast<size_t>(n);
      else Frames(1);
    }
  }
  // What the game wrote so far, waiting a little for it.
  std::string GameWrote() {
    std::string out;
    char buf[4096];
    pollfd p{peer_, POLLIN, 0};
    // Ends after 200 ms of silence or when the game's side has closed. Each call takes what has
    // arrived, so the next one returns only newer output.
    while (::poll(&p, 1, 200) > 0) {
      ssize_t n = ::read(peer_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  // Polls before each engine frame, so lines already received are taken in ahead of that frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      line_->Poll();
      engine.Frame();
    }
  }

  std::filesystem::path dir_;
  std::string path_;
  int listener_ = -1, peer_ = -1;
  host::LineHost* line_ = nullptr;
};

TEST_F(LineHostTest, CommandsGoOutAsLinesAndAnswersComeBack) {
  host::ClientIdeMessage* r = MakeReceiver();
  bool watched = false;
  int answers = 0;
  host::ClientIdeSystem::Control("TestADShowVideo", "Coins", host::ClientIdeSystem::VideoCallback([&](bool w) {
    watched = w;
    ++answers;
  }));
  host::ClientIdeSystem::Control("ADShowAlert", "two\nlines");
  std::string out = GameWrote();
  EXPECT_NE(out.find("hello makeover 1\n"), std::string::npos);
  // The space before the newline stays even though the command has no argument.
  EXPECT_NE(out.find("call onReady \n"), std::string::npos);
  EXPECT_NE(out.find("call TestADShowVideo Coins\n"), std::string::npos);
  // The newline inside the argument goes out as a backslash and an n, so one command remains one
  // line.
  EXPECT_NE(out.find("call ADShowAlert two\\nlines\n"), std::string::npos);

  // An answer split across writes still makes one message; it arrives between frames.
  HostWrites("msg ClientIdeMessage call");
  Frames(1);
  EXPECT_EQ(answers, 0);
  // Completes callMsg from the two writes "call" and "Msg". The half line alone must not have
  // answered the request.
  HostWrites("Msg Coins\n");
  Frames(2);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(watched);
  (void)r;
}

TEST_F(LineHostTest, EveryLineTheGameCannotUseIsAnsweredAndTheGameGoesOn) {
  MakeReceiver();
  // Drops the greeting and the start-up commands, so that out below begins with the answers to the
  // bad lines.
  GameWrote();
  core::LogCapture log;
  HostWrites("garbage here\n");
  // The value is the string "true", not a boolean, so the line parses and the failure comes from
  // the channel reader. That is why the answer names the message after the line number.
  HostWrites("msg ClientIdeMessage callChannel {\"showExit\": \"true\"}\n");
  HostWrites("msg Nobody callMsg ok\n");
  HostWrites("msg ClientIdeMessage noSuchThing x\n");
  // One byte over the limit, the shortest line that must be refused.
  HostWrites(std::string(host::kMaxLine + 1, 'z') + "\n");
  Frames(3);
  std::string out = GameWrote();
  EXPECT_NE(out.find("error line 1: unknown line \"garbage\""), std::string::npos) << out;
  EXPECT_NE(out.find("error line 2 (callChannel): channel configuration: \"showExit\" has a wrong value"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("error line 3 (callMsg): host message callMsg: no object named \"Nobody\""), std::string::npos)
      << out;
  EXPECT_NE(out.find("error line 4 (noSuchThing): host message noSuchThing: ClientIdeMessage has no such operation"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("error line 5: longer than"), std::string::npos) << out;

  // The host going away leaves a game that plays on; commands are dropped with a line.
  ::close(peer_);
  // Tells TearDown that the peer is already closed.
  peer_ = -1;
  Frames(2);
  EXPECT_FALSE(line_->Connected());
  host::ClientIdeSystem::Control("ADShowNative", "101");
  EXPECT_TRUE(log.Contains("not connected"));
}

TEST_F(LineHostTest, QuitEndsTheProgram) {
  bool quit = false;
  line_->quit = [&] { quit = true; };
  HostWrites("quit\n");
  Frames(1);
  EXPECT_TRUE(quit);
}

TEST(LineHostConnect, NothingListeningIsAClearError) {
  std::string error;
  // The folder does not exist, so the error must name the full path that was tried.
  EXPECT_FALSE(host::LineHost::Connect("/nonexistent/folder/h.sock", error));
  EXPECT_NE(error.find("nothing listens at /nonexistent/folder/h.sock"), std::string::npos) << error;
  // Two hundred characters do not fit in sun_path, which has 108 bytes on Linux, so the path gets
  // an error of its own.
  EXPECT_FALSE(host::LineHost::Connect(std::string(200, 'p'), error));
  EXPECT_NE(error.find("the path must be"), std::string::npos) << error;
}

// ---- the catalogue against the code -------------------------------------------------

TEST_F(HostFixture, CatalogueMessagesAreExactlyTheOnesTheReceiverTakes) {
  host::ClientIdeMessage* r = MakeReceiver();
  // The texts are empty, yet the result is true: it says that the name is known, not that the text
  // was usable.
  for (const auto& m : host::protocol::Messages()) EXPECT_TRUE(r->OnHostMessage(m.name, "")) << m.name;
  // Names are matched with their case, and onReady is a command of the game, not a message to it.
  for (const char* other : {"callmsg", "CallMsg", "callChanel", "onReady", ""}) EXPECT_FALSE(r->OnHostMessage(other, ""));
}

TEST(HostCatalogue, NamesEveryConstantAndDescribesEveryAdvertisementField) {
  // This list is kept by hand, so a new constant in ClientIde is checked only once it is added
  // here.
  for (std::string_view c : {host::ClientIde::Interstitial, host::ClientIde::Video, host::ClientIde::NativeNt,
                             host::ClientIde::Native, host::ClientIde::iconNative, host::ClientIde::HideNative,
                             host::ClientIde::Quit, host::ClientIde::MoreExciting, host::ClientIde::Yscl,
                             host::ClientIde::YsclVal, host::ClientIde::Alert, host::ClientIde::Toast,
                             host::ClientIde::TestNative, host::ClientIde::TestInterstitial, host::ClientIde::TestVideo,
                             host::ClientIde::Ready, host::ClientIde::ChannelInfo, host::ClientIde::Logout,
                             host::ClientIde::ABPath, host::ClientIde::ReqOperate, host::ClientIde::onSideBar,
                             host::ClientIde::EnterGame})
    EXPECT_NE(host::protocol::FindCommand(c), nullptr) << c;
  // The awaits field is searched, not compared, so it may hold more than one name.
  for (const auto& c : host::protocol::Commands())
    for (std::string_view a : {std::string_view("callMsg"), std::string_view("callChannel")})
      if (c.awaits.find(a) != std::string_view::npos) EXPECT_NE(host::protocol::FindMessage(a), nullptr);
  // Every native advertisement key has its use written down.
  for (const auto& f : host::protocol::NativeAdFields()) EXPECT_FALSE(f.use.empty()) << f.record << "." << f.key;
  // Four top-level keys, twelve per advertisement, seven in config and five in icon, 28 together.
  // A field added to the catalogue needs this sum changed too.
  EXPECT_EQ(host::protocol::NativeAdFields().size(), 4u + 12u + 7u + 5u);
}

TEST_F(HostFixture, EveryCatalogueChannelKeyIsOneTheReaderChecks) {
  // A value of the wrong type for a listed key stops the reading, so the
  // listener is not answered: the reader knows the key by that name.
  host::ClientIdeMessage* r = MakeReceiver();
  for (const auto& k : host::protocol::ChannelKeys()) {
    int answered = 0;
    // The listener from the previous key was not answered and is still queued. It refers to that
    // round's answered, which no longer exists, so it has to go before the next call.
    r->ActionCh.clear();
    r->ActionCh.push_back([&](host::ChannelObj) { ++answered; });
    // Boolean keys get the string "yes", others an array. For showExit the message is {"showExit":
    // "yes"}; a reader that did not know the key would pass over it and answer the listener.
    std::string wrong = k.jsonType.starts_with("boolean") ? "\"yes\"" : "[1]";
    r->callChannel("{\"" + std::string(k.key) + "\": " + wrong + "}");
    EXPECT_EQ(answered, 0) << k.key;
  }
}

}  // namespace
