// HTTP GET of texts and pictures against a local server: results arrive on
// the main thread inside frames; timeouts, caps, redirects and refused
// addresses end a request without effect; dead owners hear nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Engine.h"
#include "core/net/Http.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"
#include "net/LocalServer.h"

using core::Http;
using core::HttpBody;
using core::HttpOptions;
using core::HttpStatus;
using testnet::Pump;

namespace {

// Carries no behaviour of its own; requests are tied to its lifetime, so destroying its object is
// how a test makes a listener vanish.
class Owner : public core::Component {};

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Serve("/hello.txt", "hello\nworld");
    server.Serve("/missing", "no such thing", "text/plain", 404);
    server.Serve("/icon.png", testnet::PngBytes(7, 3, {10, 20, 30, 255}), "image/png");
    server.Serve("/text-as-picture", "this is not a picture", "image/png");
    server.Serve("/big", std::string(300 * 1024, 'x'));
    // No Content-Length: only the write callback can stop it.
    server.Routes().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      // Sends 16 KiB pieces until past 8 MiB. That bound has to stay above the default picture
      // cap, or the server would end the answer before the client could report TooLarge.
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        std::string chunk(16 * 1024, 'y');
        if (offset > 8 * 1024 * 1024) return false;  // bounded even if the client never stops
        sink.write(chunk.data(), chunk.size());
        return true;
      });
    });
    server.Routes().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Routes().Get("/hop1", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hop2"); });
    server.Routes().Get("/hop2", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello.txt");
    });
    server.Routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    // A fatal failure here makes gtest skip the test body, so no test runs without its server.
    ASSERT_TRUE(server.Start());
  }

  // Runs frames until the request is done, for at most Pump's 5 seconds; running out of time is
  // recorded as a failure, but the unfinished request is still returned. Callers keep the pointer,
  // since dropping it cancels a polled request.
  std::shared_ptr<core::HttpRequest> Fetch(const std::string& path, HttpBody kind = HttpBody::Text,
                                           HttpOptions o = {}) {
    auto r = Http::Get(server.Url(path), kind, o);
    EXPECT_TRUE(Pump(engine, [&] { return r->Done(); })) << path;
    return r;
  }

  testnet::LocalServer server;
  core::Engine engine;
};

TEST_F(HttpTest, TextAndPictureArriveOnTheMainThreadInsideAFrame) {
  auto text = Fetch("/hello.txt");
  EXPECT_EQ(text->Status(), HttpStatus::Ok);
  EXPECT_EQ(text->ResponseCode(), 200);
  EXPECT_EQ(text->Body(), "hello\nworld");

  auto pic = Fetch("/icon.png", HttpBody::Picture);
  ASSERT_EQ(pic->Status(), HttpStatus::Ok) << pic->Error();
  ASSERT_TRUE(pic->Texture());
  EXPECT_EQ(pic->Texture()->Width(), 7);
  EXPECT_EQ(pic->Texture()->Height(), 3);
  // Pixel (6, 2) is the last column and row of the 7 x 3 picture; the unequal sides would also
  // reveal a swapped width and height.
  EXPECT_EQ(pic->Texture()->GetPixel32(6, 2), (core::Color32{10, 20, 30, 255}));

  // The callback form: runs once, on this thread, from within Frame().
  auto* obj = core::SceneObject::Create("owner");
  auto* owner = obj->AddComponent<Owner>();
  int calls = 0;
  bool inFrame = false, sameThread = false;
  const auto main = std::this_thread::get_id();
  Http::Get(server.Url("/hello.txt"), HttpBody::Text, *owner, [&](core::HttpRequest& r) {
    ++calls;
    sameThread = std::this_thread::get_id() == main;
    inFrame = r.Ok() && r.Body() == "hello\nworld";
  });
  EXPECT_EQ(calls, 0);  // never inside the call that asked
  ASSERT_TRUE(Pump(engine, [&] { return calls > 0; }));
  // Extra frames give a second delivery the chance to show up before the count is checked.
  engine.RunFrames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(sameThread);
  EXPECT_TRUE(inFrame);
}

TEST_F(HttpTest, FailuresEndTheRequestWithTheirOwnStatus) {
  HttpOptions capped;
  capped.maxBodyBytes = 64 * 1024;
  struct Case {
    const char* path;
    HttpBody kind;
    HttpOptions options;
    HttpStatus expected;
  } cases[] = {
      {"/missing", HttpBody::Text, {}, HttpStatus::HttpError},
      {"/big", HttpBody::Text, capped, HttpStatus::TooLarge},       // announced length
      {"/endless", HttpBody::Text, capped, HttpStatus::TooLarge},   // no length at all
      {"/endless", HttpBody::Picture, {}, HttpStatus::TooLarge},    // default picture cap
      {"/text-as-picture", HttpBody::Picture, {}, HttpStatus::NotPicture},
      {"/loop", HttpBody::Text, {}, HttpStatus::NetworkError},
      {"/to-file", HttpBody::Text, {}, HttpStatus::Refused},
  };
  // Each failure must leave its status, an error text and no texture. The same /endless answer is
  // cut at 64 KiB as text and at the default cap as a picture.
  for (const Case& c : cases) {
    auto r = Fetch(c.path, c.kind, c.options);
    EXPECT_EQ(r->Status(), c.expected) << c.path << ": " << core::HttpStatusName(r->Status()) << " " << r->Error();
    EXPECT_FALSE(r->Error().empty()) << c.path;
    EXPECT_FALSE(r->Texture()) << c.path;
  }
  EXPECT_EQ(Fetch("/missing")->ResponseCode(), 404);
  // A loop is cut after a few hops; a short chain is followed.
  EXPECT_LE(server.Count("/loop"), 5u);
  auto chained = Fetch("/hop1");
  EXPECT_EQ(chained->Status(), HttpStatus::Ok);
  EXPECT_EQ(chained->Body(), "hello\nworld");
}

TEST_F(HttpTest, AStalledServerTimesOutWhileFramesGoOn) {
  HttpOptions quick;
  // The /stall route holds its answer for up to 10 seconds, so an end within 3 has to come from
  // this limit.
  quick.totalTimeoutMs = 300;
  auto r = Http::Get(server.Url("/stall"), HttpBody::Text, quick);
  uint64_t frames = 0;
  auto start = std::chrono::steady_clock::now();
  // The comma operator counts before each check. Pump sleeps 1 ms per frame, so 300 ms leaves room
  // for far more than 20 frames, while a request that blocked its frame would leave only about
  // two.
  ASSERT_TRUE(Pump(engine, [&] { return ++frames, r->Done(); }));
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r->Status(), HttpStatus::Timeout) << r->Error();
  EXPECT_LT(waited, 3.0);
  EXPECT_GT(frames, 20u);  // no frame waited for the server
}

TEST_F(HttpTest, AddressesThatAreNotPlainHttpAreNeverFetched) {
  const std::string port = std::to_string(server.Port());
  struct Case {
    std::string url;
    bool ok;
  } cases[] = {
      {"http://127.0.0.1:" + port + "/hello.txt", true},
      {"HTTPS://example.invalid/x", true},
      {"ftp://127.0.0.1:" + port + "/hello.txt", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"http:///hello.txt", false},
      {"http://127.0.0.1:" + port + "/a b", false},
      {"http://127.0.0.1:" + port + "/a\nb", false},
      {"", false},
      {"http://127.0.0.1/" + std::string(5000, 'a'), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Http::AcceptableUrl(c.url), c.ok) << c.url;
    // Accepted addresses are only judged here; fetching the https one would need an outside host.
    if (c.ok) continue;
    auto r = Http::Get(c.url);
    // No frame has run since Get, so the refusal must already be set when it returns.
    EXPECT_EQ(r->Status(), HttpStatus::Refused) << c.url;  // done at once, nothing sent
  }
  // Frames send off whatever might be queued, and the server records a request on arrival, so an
  // empty list means that nothing was sent.
  engine.RunFrames(3);
  EXPECT_TRUE(server.Requests().empty());

  // The callback form reports a refusal at the next frame, not inside Get.
  auto* owner = core::SceneObject::Create("o")->AddComponent<Owner>();
  int calls = 0;
  Http::Get("ftp://x/y", HttpBody::Picture, *owner, [&](core::HttpRequest& r) {
    ++calls;
    EXPECT_EQ(r.Status(), HttpStatus::Refused);
  });
  EXPECT_EQ(calls, 0);
  engine.Frame();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, ARequestWhoseOwnerIsGoneIsCancelledAndNeverReported) {
  auto* obj = core::SceneObject::Create("owner");
  auto* owner = obj->AddComponent<Owner>();
  bool called = false;
  Http::Get(server.Url("/stall"), HttpBody::Text, *owner, [&](core::HttpRequest&) { called = true; });
  // Unlike the stalled request, this one would soon be answered, so a silent callback proves the
  // drop rather than a slow server.
  Http::Get(server.Url("/hello.txt"), HttpBody::Text, *owner, [&](core::HttpRequest&) { called = true; });
  engine.Frame();
  core::SceneObject::Destroy(obj);
  engine.Frame();  // destroyed at the end of this frame
  engine.Frame();  // and its transfers dropped here
  EXPECT_EQ(Http::Instance().InFlight(), 0u);
  // Time enough for the short answer to arrive if its transfer had lived on.
  engine.RunFrames(30);
  EXPECT_FALSE(called);

  // The polled form: letting go of the request cancels it.
  auto r = Http::Get(server.Url("/stall"));
  engine.Frame();
  EXPECT_EQ(Http::Instance().InFlight(), 1u);
  // This was the test's only reference; the cancel shows in InFlight after the next frame.
  r.reset();
  engine.Frame();
  EXPECT_EQ(Http::Instance().InFlight(), 0u);
}

TEST_F(HttpTest, CallbacksMayStartTheNextRequestAndSentOnesRunToTheEnd) {
  auto* owner = core::SceneObject::Create("o")->AddComponent<Owner>();
  std::vector<std::string> got;
  Http::Get(server.Url("/hello.txt"), HttpBody::Text, *owner, [&](core::HttpRequest& first) {
    got.push_back(first.Body());
    // Starts a request while a result is being delivered, so delivery must allow for new entries.
    // owner and got are captured by reference and outlive both callbacks because Pump waits for
    // the second.
    Http::Get(server.Url("/missing"), HttpBody::Text, *owner,
              [&](core::HttpRequest& second) { got.push_back(core::HttpStatusName(second.Status()).data()); });
  });
  // Nothing is kept from Send, so its completion shows only in the server's count of that exact
  // target.
  Http::Send(server.Url("/hello.txt?ping=1"));
  ASSERT_TRUE(Pump(engine, [&] { return got.size() == 2 && server.Count("/hello.txt?ping=1") == 1; }));
  EXPECT_EQ(got, (std::vector<std::string>{"hello\nworld", "http error"}));
}

TEST_F(HttpTest, ShuttingDownWithTransfersInFlightIsClean) {
  auto e = std::make_unique<core::Engine>();
  auto* owner = core::SceneObject::Create("o")->AddComponent<Owner>();
  bool called = false;
  Http::Get(server.Url("/stall"), HttpBody::Text, *owner, [&](core::HttpRequest&) { called = true; });
  Http::Send(server.Url("/stall"));
  // Covers the third way to hold a request: besides one with an owner and one sent and forgotten,
  // this pointer outlives the engine, so Done() can still be asked after the reset.
  auto held = Http::Get(server.Url("/stall"));
  e->RunFrames(3);
  e.reset();
  EXPECT_FALSE(called);
  EXPECT_FALSE(held->Done());  // never finished, never touched after the engine went
}

TEST(PictureDecode, RefusesWhatIsNotAPictureOrClaimsAHugeOne) {
  std::string png = testnet::PngBytes(4, 4);
  // The edits below touch bytes 16 to 23, so a shorter result must stop the test.
  ASSERT_GT(png.size(), 24u);
  std::string huge = png;  // IHDR says 100000 x 100000
  // Width and height sit at offsets 16 and 20 of a PNG, each four bytes with the highest first: 00
  // 01 86 A0 is 65536 + 34464 = 100000.
  for (int i : {16, 20}) {
    huge[i] = 0;
    huge[i + 1] = 0x01;
    huge[i + 2] = static_cast<char>(0x86);
    huge[i + 3] = static_cast<char>(0xA0);
  }
  // A JPEG whose frame header claims 65535 x 65535.
  const unsigned char jpegHead[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x11,
                                    0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x01, 0x11, 0x00};
  // The length is passed because the data contains zero bytes, at which a plain C string would
  // end.
  std::string jpeg(reinterpret_cast<const char*>(jpegHead), sizeof jpegHead);
  struct Case {
    std::string name, bytes;
    bool ok;
  } cases[] = {
      {"png", png, true},
      {"empty", "", false},
      {"text", "GIF89a not really", false},
      {"truncated png", png.substr(0, png.size() / 2), false},
      {"huge png header", huge, false},
      {"huge jpeg header", jpeg, false},
      {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>", false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto tex = core::DecodePicture(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), 2048, error);
    EXPECT_EQ(tex != nullptr, c.ok) << c.name << ": " << error;
    // Error text and picture exclude each other: a decoded picture leaves the text empty, a
    // refusal fills it.
    EXPECT_EQ(error.empty(), c.ok) << c.name;
  }
}

}  // namespace
