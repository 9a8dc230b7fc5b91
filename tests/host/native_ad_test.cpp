// The native advertisement views: the message record, the layouts chosen by
// creative type, picture downloads from a local server, the reports sent to
// the host, the icon view's placement and the mask.
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "core/data/DataFile.h"
#include "core/net/Http.h"
#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"
#include "core/render/Font.h"
#include "core/ui/Canvas.h"
#include "core/ui/LineLimit.h"
#include "core/ui/Text.h"
#include "core/util/Json.h"
#include "core/util/Log.h"
#include "host/NativeAdCanvas.h"
#include "net/LocalServer.h"

using host::ADCanvasIconInfo;
using host::ADCanvasInfo;
using host::TarvNaviteAdData;
using testnet::Pump;

namespace {

// One server for the whole suite: it outlives every test's engine, so no
// open connection holds up its stop.
testnet::LocalServer* g_server = nullptr;

// Creates the views from their templates, feeds them through the host's messages or showNativeAD
// directly, and looks at which objects are active, which picture sits where and what was reported.
// Message builds a valid advertisement for tests to alter, and Settle must run before pictures are
// examined, since they arrive over several frames.
class NativeAdTest : public HostFixture {
 protected:
  static void SetUpTestSuite() {
    g_server = new testnet::LocalServer();
    // Each picture has its own size, so PictureSize can tell which one landed in a place.
    g_server->Serve("/big.png", testnet::PngBytes(12, 6), "image/png");
    g_server->Serve("/small.png", testnet::PngBytes(5, 5), "image/png");
    g_server->Serve("/p1.png", testnet::PngBytes(3, 3), "image/png");
    g_server->Serve("/p2.png", testnet::PngBytes(4, 4), "image/png");
    g_server->Serve("/icon.png", testnet::PngBytes(8, 8), "image/png");
    // Sent with a picture's content type, so the failure has to come from decoding the body, not
    // from the header.
    g_server->Serve("/notapicture.png", "<html>nope</html>", "image/png");
    // The handler runs on after this function has returned, so it captures the bytes by value.
    std::string slow = testnet::PngBytes(9, 9);
    g_server->Routes().Get("/slow.png", [slow](const httplib::Request&, httplib::Response& res) {
      // Leaves a window of 300 ms in which a test can close, replace or destroy the view while the
      // download is under way.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content(slow, "image/png");
    });
    ASSERT_TRUE(g_server->Start());
  }
  static void TearDownTestSuite() {
    delete g_server;
    g_server = nullptr;
  }

  void SetUp() override {
    HostFixture::SetUp();
    // The views measure their texts with the default font. Its first load
    // (fontconfig) takes a while; done here, it cannot stall a frame between
    // a connect and its request, which the local server would take for an
    // idle connection after a second and drop.
    core::Font::Default();
  }

  static std::string U(const std::string& path) { return g_server->Url(path); }

  // Returns null when the template or its component is missing, so callers assert on the result.
  // The frame lets the new components start before a test touches them.
  ADCanvasInfo* MakeFull() {
    std::string error;
    core::SceneObject* root = core::Templates::Instantiate("host/NativeAdView", nullptr, &error);
    EXPECT_TRUE(root) << error;
    engine.Frame();
    return root ? root->GetComponent<ADCanvasInfo>() : nullptr;
  }
  ADCanvasIconInfo* MakeIcon() {
    std::string error;
    core::SceneObject* root = core::Templates::Instantiate("host/NativeAdIconView", nullptr, &error);
    EXPECT_TRUE(root) << error;
    engine.Frame();
    return root ? root->GetComponent<ADCanvasIconInfo>() : nullptr;
  }

  // A complete message; `type` is the creative type, `urls` the pictures.
  static core::Json Message(int type, std::vector<std::string> urls, int code = 200) {
    // The additional braces around the advertisement make adList an array holding one object. The
    // icon type 0 gives the full layout in the icon view; tests set 2 for the small one.
    return {{"code", code},
            {"adList",
             {{{"adId", "ad-7"},
               {"title", "Bubble Farm"},
               {"source", "Maker Ads"},
               {"clickBtnTxt", "Get it"},
               {"icon", ""},
               {"imgUrlList", urls},
               {"creativeType", type}}}},
            {"config",
             {{"closeBgBtn", false},
              {"isTest", false},
              {"isTextBtn", false},
              {"closeBtnWidth", 40},
              {"closeBtnHeight", 30},
              {"closePosX", 12},
              {"closePosY", 8}}},
            {"icon", {{"type", 0}, {"horizontal", "left"}, {"vertical", "top"}}}};
  }

  // Downloads done: nothing left in flight.
  void Settle() {
    // Counts downloads for the whole program, not for one view. A failed assertion here leaves
    // only Settle, and the calling test goes on.
    ASSERT_TRUE(Pump(engine, [] { return core::Http::Instance().InFlight() == 0; }));
    engine.Frame();
  }

  // Looks at the object's own flag and not at its parents, so a group can count as active inside a
  // hidden view. An empty reference counts as inactive.
  static bool Active(const core::Ref<core::SceneObject>& o) { return o && o->ActiveSelf(); }
  template <class T>
  static bool Active(const core::Ref<T>& c) {
    return c && c->Object().ActiveSelf();
  }
  template <class T>
  static core::Vector2 PictureSize(const core::Ref<T>& img) {
    // A place without a picture gives 0 by 0, a size that none of the served pictures has.
    if (!img || !img->sprite || !img->sprite->texture) return {0, 0};
    return {static_cast<float>(img->sprite->texture->Width()), static_cast<float>(img->sprite->texture->Height())};
  }
};

TEST_F(NativeAdTest, EveryFieldOfTheMessageIsRead) {
  // The numbers in config and icon are all different, so two fields read into each other's place
  // would show.
  const char* text = R"({
    "adList": [{"adId": "a1", "title": "T", "desc": "D", "source": "S", "icon": "http://i/x.png",
                "imgUrlList": ["u0", "u1"], "videoUrlList": ["v0"], "videoRatio": ["16:9"], "logoUrl": "L",
                "clickBtnTxt": "B", "creativeType": 108, "interactionType": 3},
               {"adId": "second"}],
    "code": 200,
    "config": {"closeBgBtn": true, "isTest": true, "isTextBtn": true, "closeBtnWidth": 11,
               "closeBtnHeight": 12, "closePosX": -13, "closePosY": 14},
    "icon": {"type": 2, "horizontal": "right", "vertical": "bottom", "horizontal_num": 21, "vertical_num": 22},
    "unknownKey": {"ignored": true}})";
  TarvNaviteAdData d;
  std::string error;
  ASSERT_TRUE(host::ReadNativeAdData(text, d, &error)) << error;
  ASSERT_EQ(d.adList.size(), 2u);
  const auto& a = d.adList[0];
  EXPECT_EQ(a.adId, "a1");
  EXPECT_EQ(a.title, "T");
  EXPECT_EQ(a.desc, "D");
  EXPECT_EQ(a.source, "S");
  EXPECT_EQ(a.icon, "http://i/x.png");
  EXPECT_EQ(a.imgUrlList, (std::vector<std::string>{"u0", "u1"}));
  EXPECT_EQ(a.videoUrlList, std::vector<std::string>{"v0"});
  EXPECT_EQ(a.videoRatio, std::vector<std::string>{"16:9"});
  EXPECT_EQ(a.logoUrl, "L");
  EXPECT_EQ(a.clickBtnTxt, "B");
  EXPECT_EQ(a.creativeType, 108);
  EXPECT_EQ(a.interactionType, 3);
  EXPECT_EQ(d.adList[1].adId, "second");
  // The second advertisement has only an id, so its other fields must hold their defaults and not
  // values from the first.
  EXPECT_EQ(d.adList[1].creativeType, 0);
  EXPECT_EQ(d.code, 200);
  EXPECT_TRUE(d.config.closeBgBtn);
  EXPECT_TRUE(d.config.isTest);
  EXPECT_TRUE(d.config.isTextBtn);
  EXPECT_EQ(d.config.closeBtnWidth, 11);
  EXPECT_EQ(d.config.closeBtnHeight, 12);
  EXPECT_EQ(d.config.closePosX, -13);
  EXPECT_EQ(d.config.closePosY, 14);
  EXPECT_EQ(d.icon.type, 2);
  EXPECT_EQ(d.icon.horizontal, "right");
  EXPECT_EQ(d.icon.vertical, "bottom");
  EXPECT_EQ(d.icon.horizontal_num, 21);
  EXPECT_EQ(d.icon.vertical_num, 22);

  // Missing keys keep the defaults; anything unreadable gives no record.
  TarvNaviteAdData empty;
  // An empty object is readable and the error argument may be left out.
  ASSERT_TRUE(host::ReadNativeAdData("{}", empty));
  EXPECT_EQ(empty.code, 0);
  EXPECT_TRUE(empty.adList.empty());
  EXPECT_FALSE(empty.config.isTest);
  // One bad value refuses the whole message: the code as the string "200", as the fraction 200.5,
  // or as 99999999999, which is beyond a 32-bit int. The array "[]" is valid JSON but not an
  // object.
  for (const char* bad : {"", "{", "[]", "null", "200", R"({"code": "200"})", R"({"adList": {}})",
                          R"({"adList": [{"imgUrlList": [1]}]})", R"({"config": {"isTest": 1}})",
                          R"({"code": 200.5})", R"({"code": 99999999999})"}) {
    TarvNaviteAdData out;
    EXPECT_FALSE(host::ReadNativeAdData(bad, out)) << bad;
  }
}

TEST_F(NativeAdTest, TheCreativeTypeChoosesTheLayoutAndWhetherItShows) {
  // Texts means that the view is shown with none of its picture groups active.
  enum Shown { Nothing, Texts, Big, Video, Small, Three };
  // Missing pictures are not treated alike. Type 107 with an empty address falls back to the
  // texts, while type 106 with an empty address keeps the view hidden and reports nothing.
  struct Case {
    const char* what;
    core::Json message;
    Shown shown;
  } cases[] = {
      {"code is not 200", Message(2, {U("/big.png")}, 0), Nothing},
      {"big picture", Message(2, {U("/big.png")}), Big},
      {"big picture (104)", Message(104, {U("/big.png")}), Big},
      {"big picture without an address", Message(3, {""}), Nothing},
      {"big picture with no list", Message(4, {}), Nothing},
      {"texts only", Message(5, {}), Texts},
      {"unknown type: texts only", Message(42, {U("/big.png")}), Texts},
      {"video", Message(9, {U("/big.png")}), Video},
      {"video without an address", Message(106, {""}), Nothing},
      {"small picture", Message(7, {U("/small.png")}), Small},
      {"small picture without an address: texts", Message(107, {""}), Texts},
      {"three pictures", Message(8, {U("/p1.png"), U("/p2.png"), U("/small.png")}), Three},
      {"three pictures with no list", Message(108, {}), Nothing},
  };
  // Message puts one advertisement in the list, so the empty list is made by hand and checked
  // after the loop.
  core::Json noAds = Message(2, {U("/big.png")});
  noAds["adList"] = core::Json::array();

  auto* receiver = MakeReceiver();
  (void)receiver;
  ADCanvasInfo* v = MakeFull();
  ASSERT_TRUE(v);
  // Sent hands over the reports so far and clears them, so the first case starts from none.
  Sent();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hides what the previous case showed; otherwise a case expecting nothing could find the old
    // advertisement still there. The exact comparison below also proves that this message sends no
    // report.
    Host("hideNavite");
    Host("callNaviteData", core::DumpJson(c.message));
    Settle();
    bool shown = c.shown != Nothing;
    EXPECT_EQ(Active(v->NativeAd), shown);
    // Showing and reporting go together: a view that stays hidden must not count as an impression.
    EXPECT_EQ(Sent(), shown ? std::vector<std::string>{"reportAdShow|ad-7"} : std::vector<std::string>{});
    // The four groups are checked in each case, so one left active by an earlier layout is
    // noticed.
    EXPECT_EQ(Active(v->AdImageGroup), c.shown == Big);
    EXPECT_EQ(Active(v->AdVideoGroup), c.shown == Video);
    EXPECT_EQ(Active(v->AdSmallGroup), c.shown == Small);
    EXPECT_EQ(Active(v->AdThreeGroup), c.shown == Three);
    if (c.shown == Big) {
      EXPECT_EQ(PictureSize(v->AdImage), (core::Vector2{12, 6}));
    }
    if (c.shown == Video) {
      // The video layout is filled from imgUrlList, so its place holds the 12 by 6 picture.
      EXPECT_EQ(PictureSize(v->Advideo), (core::Vector2{12, 6}));
    }
    if (c.shown == Small) {
      EXPECT_EQ(PictureSize(v->AdSmallImage), (core::Vector2{5, 5}));
    }
    if (c.shown == Three) {
      // The group itself carries the first picture too, as does slot 0; slots 1 and 2 follow the
      // order of the list.
      EXPECT_EQ(PictureSize(v->AdThreeGroup), (core::Vector2{3, 3}));
      ASSERT_EQ(v->AdThreeImages.size(), 3u);
      EXPECT_EQ(PictureSize(v->AdThreeImages[0]), (core::Vector2{3, 3}));
      EXPECT_EQ(PictureSize(v->AdThreeImages[1]), (core::Vector2{4, 4}));
      EXPECT_EQ(PictureSize(v->AdThreeImages[2]), (core::Vector2{5, 5}));
    }
    if (shown) {
      EXPECT_EQ(v->AdTitle->text, "Bubble Farm");
      EXPECT_EQ(v->AdSourceText->text, "Maker Ads");
      EXPECT_EQ(v->AdBtnText->text, "Get it");
    }
  }
  Host("callNaviteData", core::DumpJson(noAds));
  EXPECT_FALSE(Active(v->NativeAd));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(NativeAdTest, TheCloseAreaAndClickFlagsFollowTheConfig) {
  ADCanvasInfo* v = MakeFull();
  ASSERT_TRUE(v);
  core::Json m = Message(5, {});
  m["config"] = {{"closeBgBtn", true}, {"isTest", true}, {"isTextBtn", false}, {"closeBtnWidth", 90},
                 {"closeBtnHeight", 70}, {"closePosX", -20}, {"closePosY", 15}};
  TarvNaviteAdData d;
  ASSERT_TRUE(host::ReadNativeAdData(core::DumpJson(m), d));
  v->showNativeAD(d);
  core::Transform& area = v->AdCloseBtn->GetTransform();
  EXPECT_EQ(area.SizeDelta(), (core::Vector2{90, 70}));
  // The message measures closePosY downwards and the transform upwards, so 15 becomes -15.
  // closePosX keeps its sign.
  EXPECT_EQ(area.AnchoredPosition(), (core::Vector2{-20, -15}));
  EXPECT_EQ(v->AdCloseBtn->color, (core::Color{0, 1, 1, 1}));  // test colour: opaque cyan
  // closeBgBtn sets AdCloseIconBtn and isTextBtn sets AdTextGroupBtn. The two values differ here,
  // so flags read the wrong way round would fail.
  EXPECT_TRUE(v->AdCloseIconBtn);
  EXPECT_FALSE(v->AdTextGroupBtn);

  m["config"]["isTest"] = false;
  ASSERT_TRUE(host::ReadNativeAdData(core::DumpJson(m), d));
  v->showNativeAD(d);
  // Outside test mode the area has an alpha of zero and cannot be seen.
  EXPECT_EQ(v->AdCloseBtn->color.a, 0.0f);

  // The reset clears texts and flags; the icon view has no action text.
  v->infoNative();
  EXPECT_FALSE(v->AdCloseIconBtn);
  EXPECT_EQ(v->AdTitle->text, "");
  EXPECT_EQ(v->AdBtnText->text, "");
}

TEST_F(NativeAdTest, ReportsGoOutOncePerShowClickAndClose) {
  ADCanvasInfo* v = MakeFull();
  ASSERT_TRUE(v);
  // Goes through the Button found by its path, so the wiring in the template is tested along with
  // the method behind it.
  auto press = [&](const std::string& path) {
    core::SceneObject* o = v->Object().Find(path);
    ASSERT_TRUE(o) << path;
    o->GetComponent<core::Button>()->Press();
  };
  // Closing before anything was shown still reports, with no id; a click
  // without an id reports nothing.
  v->onNativeClose();
  // No advertisement has been shown, so the id is empty and neither call may report. The close
  // before them is the one entry expected, with nothing after its bar.
  v->clickNativeBtn();
  v->onNativeDownload();
  EXPECT_EQ(Sent(), std::vector<std::string>{"reportAdclose|"});

  core::Json m = Message(5, {});
  m["config"]["isTextBtn"] = true;  // text taps count, close-area taps do not
  TarvNaviteAdData d;
  ASSERT_TRUE(host::ReadNativeAdData(core::DumpJson(m), d));
  v->showNativeAD(d);
  press("NativeAd/AdBtn");
  press("NativeAd/AdTextGroup");
  press("NativeAd/AdCloseBtn");
  press("NativeAd/AdCloseIcon");
  // The first entry comes from showNativeAD. The four presses add three more, since the two on the
  // close controls together give a single close report.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"reportAdShow|ad-7", "startDownload|ad-7", "reportAdClick|ad-7",
                                              "reportAdclose|ad-7"}));
  EXPECT_FALSE(Active(v->NativeAd));
  // Hidden: its buttons take no taps; the host's close reports nothing.
  press("NativeAd/AdBtn");
  // The host asked for this close itself, so it is not told about it.
  v->onCallNativeClose();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(v->adId, "ad-7");  // kept until the next advertisement
}

TEST_F(NativeAdTest, BrokenMessagesLeaveTheViewHidden) {
  MakeReceiver();
  ADCanvasInfo* v = MakeFull();
  ADCanvasIconInfo* icon = MakeIcon();
  ASSERT_TRUE(v && icon);
  Sent();
  core::LogCapture log;
  core::Log::SetLevel(core::LogLevel::Debug);
  // The first six texts cannot be read into a record. The last three can, but have nothing to
  // show: no list, an empty list, and a picture type without a picture.
  for (const char* bad : {"", "{", "not json", "[1,2]", R"({"code": true})", R"({"adList": [{"adId": 7}]})",
                          R"({"code": 200})", R"({"code": 200, "adList": []})",
                          R"({"code": 200, "adList": [{"creativeType": 2}]})"}) {
    Host("callNaviteData", bad);
    Host("callIconNaviteData", bad);
    EXPECT_FALSE(Active(v->NativeAd)) << bad;
    EXPECT_FALSE(Active(icon->Icon_NativeGroup)) << bad;
  }
  EXPECT_TRUE(Sent().empty());
  // The two views log different lines, so both must have turned the messages down by themselves.
  EXPECT_TRUE(log.Contains("原生加载失败"));
  EXPECT_TRUE(log.Contains("原生ICON加载失败"));
}

// Long texts from the host stay inside their lines (two for the title, one
// for the source) in both languages, cut with an ellipsis; short ones are
// left as they came.
TEST_F(NativeAdTest, LongTitlesAndSourcesAreCutToTheirLines) {
  ADCanvasInfo* v = MakeFull();
  ASSERT_TRUE(v);
  // One text has spaces to break at and the other has none, so cutting cannot depend on finding a
  // word end.
  const std::string en = "Sparkle Princess Salon: dress up, paint nails and style hair for free!";
  const std::string zh = "闪亮公主美妆沙龙：免费换装、涂指甲、做发型，还有许多可爱的小动物陪你一起玩耍，快来和好朋友们一起开启梦幻时尚之旅吧！";
  for (const std::string& title : {en, zh}) {
    SCOPED_TRACE(title);
    core::Json m = Message(5, {});
    // The same text goes to the title and the source, which have room for two lines and one.
    m["adList"][0]["title"] = title;
    m["adList"][0]["source"] = title;
    TarvNaviteAdData d;
    ASSERT_TRUE(host::ReadNativeAdData(core::DumpJson(m), d));
    v->showNativeAD(d);
    engine.Frame();
    for (auto [text, lines] : {std::pair{v->AdTitle.Get(), 2}, std::pair{v->AdSourceText.Get(), 1}}) {
      ASSERT_NE(text, nullptr);
      EXPECT_TRUE(text->text.ends_with("\u2026")) << text->text;
      // The ellipsis takes three bytes in UTF-8. Without them the rest must be an exact beginning
      // of the title, which also holds when the cut falls among three-byte Chinese characters.
      EXPECT_TRUE(title.starts_with(text->text.substr(0, text->text.size() - 3)));
      // Fitting the text again must not change it. If it were still too long, Fit would shorten it
      // further and the comparison would fail.
      EXPECT_EQ(core::LineLimit::Fit(*text, text->text, lines, core::Canvas::Of(text->Object())->ScaleFactor()),
                text->text);  // it fits as it is
    }
  }
  core::Json m = Message(5, {});
  TarvNaviteAdData d;
  ASSERT_TRUE(host::ReadNativeAdData(core::DumpJson(m), d));
  v->showNativeAD(d);
  engine.Frame();
  EXPECT_EQ(v->AdTitle->text, "Bubble Farm");
  EXPECT_EQ(v->AdSourceText->text, "Maker Ads");
}

TEST_F(NativeAdTest, FailedPicturesLeaveTheirPlaceEmptyAndTheAdShown) {
  ADCanvasInfo* v = MakeFull();
  ASSERT_TRUE(v);
  // The first two addresses reach the local server, which has no such path or sends a body that is
  // no picture. The others use schemes that must not yield a picture.
  for (std::string url : {U("/missing.png"), U("/notapicture.png"), std::string("file:///etc/passwd"),
                          std::string("ftp://127.0.0.1/x.png"), std::string("javascript:void(0)")}) {
    SCOPED_TRACE(url);
    TarvNaviteAdData d;
    ASSERT_TRUE(host::ReadNativeAdData(core::DumpJson(Message(2, {url})), d));
    v->showNativeAD(d);
    Settle();
    // An empty address keeps this layout hidden from the start, but a download that fails later
    // does not take back an advertisement already shown and reported.
    EXPECT_TRUE(Active(v->NativeAd));
    EXPECT_TRUE(Active(v->AdImageGroup));
    EXPECT_FALSE(v->AdImage->sprite);
  }
}

TEST_F(NativeAdTest, ALatePictureLandsInItsOwnAdvertisementOnly) {
  ADCanvasInfo* v = MakeFull();
  ASSERT_TRUE(v);
  TarvNaviteAdData slow, fast;
  ASSERT_TRUE(host::ReadNativeAdData(core::DumpJson(Message(2, {U("/slow.png")})), slow));
  ASSERT_TRUE(host::ReadNativeAdData(core::DumpJson(Message(2, {U("/small.png")})), fast));

  // Closed before its picture came: the picture still arrives.
  v->showNativeAD(slow);
  // Closing does not cancel the download, so the 9 by 9 picture is still put in its place.
  v->onCallNativeClose();
  Settle();
  EXPECT_EQ(PictureSize(v->AdImage), (core::Vector2{9, 9}));

  // A newer advertisement took the view: the older picture is dropped.
  v->showNativeAD(slow);
  // The slow picture is held back 300 ms and normally arrives last. If its answer were not matched
  // to its advertisement, 9 by 9 would replace 5 by 5.
  v->showNativeAD(fast);
  Settle();
  EXPECT_EQ(PictureSize(v->AdImage), (core::Vector2{5, 5}));

  // The view goes away mid-download: nothing is delivered into it.
  v->showNativeAD(slow);
  engine.Frame();
  // The answer is still to come when the view is destroyed, so whatever handles it must notice
  // that its target is gone. Settle then runs until the download has ended.
  core::SceneObject::Destroy(&v->Object());
  Settle();
}

TEST_F(NativeAdTest, TheIconViewSitsAtTheChosenEdgesInsideTheScreen) {
  ADCanvasIconInfo* v = MakeIcon();
  ASSERT_TRUE(v);
  core::Transform& t = v->Icon_miniAD->GetTransform();
  // A fixed size makes the positions below predictable: half of it, 50 and 40, separates the
  // centre from the edges.
  t.SetSizeDelta({100, 80});
  core::Vector2 screen = core::Canvas::Of(*v->Icon_miniAD.Get())->GetTransform().RectSize();
  // The ordinary cases need 20 + 100 = 120 across and 30 + 80 = 110 down. On a smaller screen they
  // would be pushed back inside and the expected numbers would not hold.
  ASSERT_GT(screen.x, 120);
  ASSERT_GT(screen.y, 110);
  // The offsets run inwards from the chosen edge to the icon's near side. For right and top with
  // 20 and 30, the centre lies at -(20 + 50) and -(30 + 40), so both are -70. An offset of 100000
  // from the left stops at screen.x - 50, with the icon touching the far edge. Unknown words mean
  // the centre, where the offsets are used as they are.
  struct Case {
    const char* h;
    const char* vert;
    int hn, vn;
    core::Vector2 anchor, pos;
  } cases[] = {
      {"right", "top", 20, 30, {1, 1}, {-70, -70}},
      {"left", "bottom", 20, 30, {0, 0}, {70, 70}},
      {"middle", "", 15, -25, {0.5f, 0.5f}, {15, -25}},
      {"left", "top", 100000, 0, {0, 1}, {screen.x - 50, -40}},
      {"right", "bottom", 0, 100000, {1, 0}, {-50, screen.y - 40}},
      {"Left", "TOP", 5, 5, {0.5f, 0.5f}, {5, 5}},  // case counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.h) + "/" + c.vert);
    host::TarvIconAd icon;
    icon.horizontal = c.h;
    icon.vertical = c.vert;
    icon.horizontal_num = c.hn;
    icon.vertical_num = c.vn;
    v->positionAssay(t, icon);
    // Both anchors are the same point, so SizeDelta remains the icon's real size on any screen.
    EXPECT_EQ(t.Layout().anchorMin, c.anchor);
    EXPECT_EQ(t.Layout().anchorMax, c.anchor);
    EXPECT_EQ(t.AnchoredPosition(), c.pos);
  }
}

TEST_F(NativeAdTest, TheIconViewShowsTheSmallIconOrTheFullLayoutAndReportsAsIcon) {
  MakeReceiver();
  ADCanvasIconInfo* v = MakeIcon();
  ASSERT_TRUE(v);
  Sent();
  core::Json mini = Message(2, {U("/big.png")});
  // Type 2 picks the small icon, whatever layout the creative type would ask for.
  mini["icon"]["type"] = 2;
  mini["adList"][0]["icon"] = U("/icon.png");
  Host("callIconNaviteData", core::DumpJson(mini));
  Settle();
  EXPECT_TRUE(Active(v->Icon_NativeGroup));
  EXPECT_TRUE(Active(v->Icon_miniAD));
  EXPECT_FALSE(Active(v->Icon_NativeAd));
  EXPECT_EQ(PictureSize(v->Icon_miniAdImage), (core::Vector2{8, 8}));
  // The size comes from closeBtnWidth and closeBtnHeight in the config.
  EXPECT_EQ(v->Icon_miniAdCloseBtn->GetTransform().SizeDelta(), (core::Vector2{40, 30}));
  // Without its own icon the small layout takes the first picture.
  mini["adList"][0]["icon"] = "";
  Host("callIconNaviteData", core::DumpJson(mini));
  Settle();
  EXPECT_EQ(PictureSize(v->Icon_miniAdImage), (core::Vector2{12, 6}));

  // The full layout inside the icon view: three pictures use the first only.
  Host("callIconNaviteData", core::DumpJson(Message(8, {U("/p1.png"), U("/p2.png")})));
  Settle();
  EXPECT_FALSE(Active(v->Icon_miniAD));
  EXPECT_TRUE(Active(v->Icon_NativeAd));
  EXPECT_TRUE(Active(v->Icon_AdThreeGroup));
  EXPECT_EQ(PictureSize(v->Icon_AdThreeImages[0]), (core::Vector2{3, 3}));
  // The second address was in the message, but this view leaves the place empty.
  EXPECT_FALSE(v->Icon_AdThreeImages[1]->sprite);

  v->clickNativeBtn();
  v->onNativeDownload();
  v->onNativeClose();
  // Three messages were shown, hence three show reports before the click, download and close. The
  // icon_ prefix lets the host tell this view's reports from those of the full one.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"icon_reportAdShow|ad-7", "icon_reportAdShow|ad-7",
                                              "icon_reportAdShow|ad-7", "icon_reportAdClick|ad-7",
                                              "icon_startDownload|ad-7", "icon_reportAdclose|ad-7"}));
  EXPECT_FALSE(Active(v->Icon_NativeGroup));
  // Only the exact text "true" brings it back, with whatever the reset left.
  Host("IconSetActive", "True");
  EXPECT_FALSE(Active(v->Icon_NativeGroup));
  Host("IconSetActive", "true");
  EXPECT_TRUE(Active(v->Icon_NativeGroup));
  // The close reset the layouts, so the group returns without the advertisement in it.
  EXPECT_FALSE(Active(v->Icon_NativeAd));
  Host("hideIconNavite");
  EXPECT_FALSE(Active(v->Icon_NativeGroup));
  // Bringing the group back and hiding it again are the host's own orders and send no report.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(NativeAdTest, TheMaskHidesAtStartAndWhenTheHostSaysSo) {
  MakeReceiver();
  core::LogCapture log;
  // With no mask in the scene the message is logged and otherwise has no effect.
  Host("abMask", "x");
  EXPECT_TRUE(log.Contains("no mask view"));

  core::SceneObject* root = core::Templates::Instantiate("host/NativeAdMask");
  ASSERT_TRUE(root);
  auto* mask = root->GetComponent<host::JADMask>();
  ASSERT_TRUE(mask && mask->View);
  // The template comes with the mask visible; it is the first frame that hides it.
  EXPECT_TRUE(mask->View->ActiveSelf());
  engine.Frame();  // Start
  EXPECT_FALSE(mask->View->ActiveSelf());
  // Shown again by hand, so that only the host's message can be what hides it. The text of that
  // message does not matter.
  mask->View->SetActive(true);
  Host("abMask", "anything");
  EXPECT_FALSE(mask->View->ActiveSelf());
}

// Mutated messages through the host's path: never a crash, a report only for
// a view that is shown, and at most one per message. Addresses are loopback,
// refused or empty, so nothing leaves the machine.
TEST_F(NativeAdTest, FuzzedMessagesNeverBreakTheViews) {
  MakeReceiver();
  ADCanvasInfo* v = MakeFull();
  ADCanvasIconInfo* icon = MakeIcon();
  ASSERT_TRUE(v && icon);
  Sent();
  core::LogCapture quiet;  // thousands of refused addresses
  std::mt19937 rng(20240611);
  // Gives 0 to n - 1. A count of zero would divide by zero, so n must be positive.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::vector<std::string> urls = {U("/big.png"), U("/missing.png"), U("/notapicture.png"), "",
                                         "file:///etc/passwd", "ftp://127.0.0.1/a", "http://", "\x01\xff"};
  // Mixes types that have a layout with unknown, negative and very large ones; 1 << 30 still fits
  // in an int.
  const std::vector<int> types = {0, 2, 3, 4, 5, 6, 7, 8, 9, 102, 105, 106, 107, 108, 109, -1, 1 << 30};
  // Yields null, booleans, numbers, addresses, arrays and objects, so a key often receives a value
  // of the wrong kind.
  auto randomValue = [&]() -> core::Json {
    switch (pick(7)) {
      case 0: return nullptr;
      case 1: return pick(2) == 0;
      case 2: return pick(1000) - 500;
      case 3: return 0.5 * pick(10);
      case 4: return urls[pick(static_cast<int>(urls.size()))];
      case 5: return core::Json::array({pick(3)});
      default: return core::Json::object();
    }
  };
  std::vector<std::string> keys = {"adList", "code", "config", "icon"};
  for (int i = 0; i < 3000; ++i) {
    core::Json m = Message(types[pick(static_cast<int>(types.size()))], {});
    for (int n = pick(4); n > 0; --n) m["adList"][0]["imgUrlList"].push_back(urls[pick(static_cast<int>(urls.size()))]);
    m["adList"][0]["icon"] = urls[pick(static_cast<int>(urls.size()))];
    m["icon"]["type"] = pick(3) == 0 ? 2 : 0;
    m["code"] = pick(5) == 0 ? 201 : 200;
    // A few mutations: drop a key, or put a random value somewhere.
    for (int n = pick(3); n > 0; --n) {
      // A key may be drawn again after it was erased, so contains is asked before m[k], which
      // would otherwise create the entry.
      const std::string& k = keys[pick(static_cast<int>(keys.size()))];
      if (pick(2) == 0) m.erase(k);
      else if (m.contains(k) && m[k].is_object() && pick(2) == 0) m[k]["closeBtnWidth"] = randomValue();
      else m[k] = randomValue();
    }
    std::string text = core::DumpJson(m);
    // About one text in ten is cut at a random byte. The + 1 also allows a cut at the very end,
    // which leaves the text whole.
    if (pick(10) == 0) text = text.substr(0, static_cast<size_t>(pick(static_cast<int>(text.size()) + 1)));
    bool toIcon = pick(2) == 0;
    Host(toIcon ? "callIconNaviteData" : "callNaviteData", text);
    auto sent = Sent();
    ASSERT_LE(sent.size(), 1u) << text;
    if (!sent.empty()) {
      // Searching with rfind from position 0 matches only at the start. A plain search for
      // "reportAdShow|" would also accept the icon view's report.
      EXPECT_EQ(sent[0].rfind(toIcon ? "icon_reportAdShow|" : "reportAdShow|", 0), 0u) << text;
      EXPECT_TRUE(toIcon ? Active(icon->Icon_NativeGroup) : Active(v->NativeAd)) << text;
    }
    // Hides the view about one time in eight, so messages arrive both at hidden views and at those
    // still showing an earlier advertisement.
    if (pick(8) == 0) Host(toIcon ? "hideIconNavite" : "hideNavite");
  }
  // Lets the remaining downloads finish while the views still exist.
  Settle();
}

}  // namespace
