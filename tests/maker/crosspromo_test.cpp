// The cross-promotion tile against a local maker server: the settings file,
// icon downloads, rotation, impression and click statistics, the store page
// and what happens without a usable server address.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/net/Http.h"
#include "core/platform/Device.h"
#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "core/util/Log.h"
#include "maker/CustomCrossPromo.h"
#include "net/LocalServer.h"
#include "support/TestEngine.h"

using testnet::Pump;
using VelmCrossPromoSystem::CustomCrossPromo;

namespace {

// The two lists live under different paths, and a tile's is3DGame decides which one it reads.
// Tests pick the 2D list for failures and the 3D list for plain rotation.
const std::string k2D = "/Dulcetria/CrossPromotion/2D/Android";
const std::string k3D = "/Dulcetria/CrossPromotion/Android";
const std::string kTileArt = "maker/CrossPromo/tile";
const std::string kStats = "/ads_mgmt/controllers/set_ads_stats.php?package_id=";

// Clicks and impressions go to the same address and differ only in their two flags, so tests
// compare the whole target, query included.
std::string Impression(const std::string& id) { return kStats + id + "&click=0&impression=1"; }
std::string Click(const std::string& id) { return kStats + id + "&click=1&impression=0"; }

// One server for the whole suite. Its request log keeps growing from test to test, which is why
// the fixture notes where its own part begins.
testnet::LocalServer* g_server = nullptr;

class CrossPromoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_server = new testnet::LocalServer();
    auto& s = *g_server;
    // 2D: mixed line ends, empty lines, one line that is no package name,
    // an icon that is missing, one that is no picture, and our own game.
    s.Serve(k2D + "/Settings/crossPromo.txt",
            "com.maker.alpha\r\n\r\ncom.maker.beta\rcom.maker.self\n\n../../etc/passwd\ncom.maker.delta\r\n"
            "com.maker.gamma\r\n");
    // Each good icon has its own size, so a texture's width tells which file it came from. No icon
    // is served for com.maker.beta, and the one for com.maker.delta is text sent with a picture's
    // content type.
    s.Serve(k2D + "/icons/com.maker.alpha.png", testnet::PngBytes(3, 3), "image/png");
    s.Serve(k2D + "/icons/com.maker.self.png", testnet::PngBytes(4, 4), "image/png");
    s.Serve(k2D + "/icons/com.maker.delta.png", "<html>not found</html>", "image/png");
    s.Serve(k2D + "/icons/com.maker.gamma.png", testnet::PngBytes(5, 5), "image/png");
    // 3D: three good icons.
    s.Serve(k3D + "/Settings/crossPromo.txt", "com.a.one\ncom.a.two\ncom.a.three");
    s.Serve(k3D + "/icons/com.a.one.png", testnet::PngBytes(6, 6), "image/png");
    s.Serve(k3D + "/icons/com.a.two.png", testnet::PngBytes(7, 7), "image/png");
    s.Serve(k3D + "/icons/com.a.three.png", testnet::PngBytes(8, 8), "image/png");
    s.Serve("/ads_mgmt/controllers/set_ads_stats.php", "ok");
    // A list that names only one game.
    s.Serve("/solo" + k3D + "/Settings/crossPromo.txt", "com.a.one\n");
    s.Serve("/solo" + k3D + "/icons/com.a.one.png", testnet::PngBytes(6, 6), "image/png");
    ASSERT_TRUE(s.Start());
  }
  static void TearDownTestSuite() {
    delete g_server;
    g_server = nullptr;
  }

  void SetUp() override {
    // The folder is named after the test and wiped first, so preferences and logs of an earlier
    // run cannot leak in.
    dir = std::filesystem::path(MAKEOVER_BINARY_DIR) / "test_maker_files" /
          ("crosspromo_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    core::DataFolder::SetOverride(dir);
    core::Preferences::Open(dir / "prefs.json");
    // Packages and icons are static and shared by all tiles. Without this reset a tile would find
    // the icons of the previous test and download nothing.
    CustomCrossPromo::ResetShared();
    CustomCrossPromo::SetServerAddress(g_server->Base());
    // Records the address instead of opening it. The function holds this fixture's pointer, so
    // TearDown has to remove it before the fixture goes.
    core::Device::SetUrlOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
    before = g_server->Requests().size();
  }
  void TearDown() override {
    CustomCrossPromo::SetServerAddress("");
    CustomCrossPromo::ResetShared();
    core::Device::SetUrlOpener(nullptr);
    core::DataFolder::SetOverride({});
  }

  // A tile from its template, set up before it first becomes active.
  CustomCrossPromo* MakeTile(bool is3D, std::string own = "") {
    // The holder starts inactive, which keeps the tile from starting while its fields are still
    // being set. Activating it below is what starts the tile.
    auto* holder = core::SceneObject::Create("Menu", nullptr, false);
    std::string error;
    core::SceneObject* tile = core::Templates::Instantiate("maker/CrossPromoTile", holder, &error);
    EXPECT_TRUE(tile) << error;
    // A null result is passed on, so callers assert on it before they use the tile.
    if (!tile) return nullptr;
    auto* promo = tile->GetComponent<CustomCrossPromo>();
    promo->is3DGame = is3D;
    promo->ApplicationPackage = std::move(own);
    holder->SetActive(true);
    return promo;
  }

  // The requests the server saw since the test began.
  std::vector<std::string> Seen() const {
    // Works on a copy of the log and skips the requests made before this test.
    auto all = g_server->Requests();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  size_t SeenCount(const std::string& target) const {
    auto s = Seen();
    return static_cast<size_t>(std::count(s.begin(), s.end(), target));
  }
  static std::vector<std::string> Shared() {
    // Before the first load the shared list does not exist; that case comes out as an empty
    // vector, so callers can poll its size at once.
    std::vector<std::string> out;
    if (CustomCrossPromo::promotionalSprites)
      for (auto& s : *CustomCrossPromo::promotionalSprites) out.push_back(s._package);
    return out;
  }
  // Runs frames until no transfer is left.
  void Settle() {
    // A failed assertion here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(Pump(engine, [] { return core::Http::Instance().InFlight() == 0; }));
  }
  static std::string Showing(CustomCrossPromo* p) {
    // An empty string stands for both a missing Image and an Image without a sprite.
    auto* img = p->Object().GetComponent<core::Image>();
    return img && img->sprite ? img->sprite->name : "";
  }

  std::filesystem::path dir;
  std::vector<std::string> opened;
  size_t before = 0;
  // Declared last and therefore destroyed first, while the other members still exist.
  support::TestEngine engine;
};

TEST(CrossPromoSettings, LinesAreSplitOnEitherLineEndAndOnlyPackageNamesKept) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> ids;
  } cases[] = {
      {"CR LF, an empty line, a final line end", "com.a.b\r\n\r\ncom.c.d\r\n", {"com.a.b", "com.c.d"}},
      {"CR only and LF only", "com.a.b\rcom.c.d\ncom.e.f", {"com.a.b", "com.c.d", "com.e.f"}},
      {"LF CR counts as two ends", "com.a.b\n\rcom.c.d", {"com.a.b", "com.c.d"}},
      {"nothing", "", {}},
      {"only line ends", "\r\n\n\r\r", {}},
      {"not package names", "com.a.b\n com.c.d\ncom.c.d \nx\ncom..b\n1com.b\ncom.b/../x\ncom.b?q=1\ncom.b-c\n.com.b",
       {"com.a.b"}},
      {"digits and underscores after the first letter", "com.maker_2.Game3", {"com.maker_2.Game3"}},
      {"utf-8", "com.\xe5\xa5\xbd.b\ncom.ok.b", {"com.ok.b"}},
  };
  // The rejected names cover a blank before or after, a single part, an empty part, a leading
  // digit or dot, and the characters "/", "?" and "-". A bad line is dropped whole and does not
  // stop the lines after it.
  for (const Case& c : cases) EXPECT_EQ(CustomCrossPromo::ParseSettings(c.text), c.ids) << c.what;

  std::string many;
  for (int i = 0; i < 100; ++i) many += "com.g.n" + std::to_string(i) + "\n";
  // The list is cut at 64 names, even though all 100 lines are valid.
  EXPECT_EQ(CustomCrossPromo::ParseSettings(many).size(), 64u);
  // The characters are all allowed; at 304 of them the name fails on length alone.
  EXPECT_FALSE(CustomCrossPromo::IsPackageName("com." + std::string(300, 'a')));
}

// Random texts over an alphabet rich in line ends, dots and bad bytes: every
// id kept is a package name that was a whole line, in file order, and the
// kind of line ends never changes the result.
TEST(CrossPromoSettings, FuzzedSettingsFiles) {
  // A fixed seed makes a failing text come back in every run.
  std::mt19937 rng(77);
  const std::string alphabet = "ab.c_1\r\n\n\r ./%?#\x01\xff";
  // "com.x.y" stands here twice, so it is picked more often and the same name can well turn up
  // repeatedly in one text.
  const std::vector<std::string> names = {"com.x.y", "org.game.Two", "a.b", "com.x.y"};
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  for (int i = 0; i < 5000; ++i) {
    // Lines of known names and noise, joined with random line ends.
    std::vector<std::string> lines;
    // The count is drawn once, from 0 to 7, so some texts are empty.
    for (size_t n = pick(8); n > 0; --n) {
      if (pick(2) == 0) {
        lines.push_back(names[pick(names.size())]);
      } else {
        std::string noise;
        for (size_t k = pick(12); k > 0; --k) noise += alphabet[pick(alphabet.size())];
        lines.push_back(noise);
      }
    }
    auto join = [&](const std::vector<std::string>& ls, bool plain) {
      // The two doubled ends put empty lines between the names; plain joins always use a single
      // LF.
      static const char* ends[] = {"\n", "\r", "\r\n", "\n\n", "\r\n\r\n"};
      std::string out;
      for (auto& l : ls) out += l + (plain ? "\n" : ends[pick(5)]);
      return out;
    };
    std::string text = join(lines, false);
    auto ids = CustomCrossPromo::ParseSettings(text);
    size_t from = 0;
    for (auto& id : ids) {
      ASSERT_TRUE(CustomCrossPromo::IsPackageName(id)) << id;
      // The search goes on after the previous match, so ids out of file order fail, and a repeated
      // id needs a second occurrence in the text.
      size_t at = text.find(id, from);
      ASSERT_NE(at, std::string::npos) << id;
      from = at + id.size();
    }
    // Noise lines may hold line ends themselves: compare on lines without them.
    std::vector<std::string> clean;
    for (auto& l : lines)
      if (l.find_first_of("\r\n") == std::string::npos) clean.push_back(l);
    // The same lines are joined twice, with random ends and with LF only, and both must give the
    // same ids.
    EXPECT_EQ(CustomCrossPromo::ParseSettings(join(clean, false)), CustomCrossPromo::ParseSettings(join(clean, true)));
  }
}

TEST_F(CrossPromoTest, TheFirstTileFetchesTheListAndEveryIconButItsOwnSkippingFailures) {
  CustomCrossPromo* tile = MakeTile(false, "com.maker.self");
  ASSERT_TRUE(tile);
  // The null check comes first because the shared list does not exist until loading is under way.
  ASSERT_TRUE(Pump(engine, [] { return CustomCrossPromo::promotionalSprites && Shared().size() == 2; }));
  Settle();
  EXPECT_EQ(CustomCrossPromo::platform, "Android");
  // The path-like line is gone, but the tile's own package is still listed: it is left out when
  // icons are fetched, not when the file is parsed.
  EXPECT_EQ(CustomCrossPromo::packages, (std::vector<std::string>{"com.maker.alpha", "com.maker.beta",
                                                                  "com.maker.self", "com.maker.delta",
                                                                  "com.maker.gamma"}));
  EXPECT_EQ(Shared(), (std::vector<std::string>{"com.maker.alpha", "com.maker.gamma"}));
  // Exactly five requests, in file order. The missing and the broken icon were asked for and did
  // not stop the ones after them; the own icon was never requested.
  EXPECT_EQ(Seen(), (std::vector<std::string>{k2D + "/Settings/crossPromo.txt", k2D + "/icons/com.maker.alpha.png",
                                              k2D + "/icons/com.maker.beta.png", k2D + "/icons/com.maker.delta.png",
                                              k2D + "/icons/com.maker.gamma.png"}));
  // url keeps the address of the last icon requested.
  EXPECT_EQ(tile->url, g_server->Url(k2D + "/icons/com.maker.gamma.png"));
  auto& icons = *CustomCrossPromo::promotionalSprites;
  // Width 5 belongs to com.maker.gamma, so the second entry holds the right picture in spite of
  // the failures in between.
  EXPECT_EQ(icons[1]._sprite->texture->Width(), 5);

  // Rotation: the own game is never shown or counted.
  for (int i = 0; i < 4; ++i) {
    engine.RunFor(3.0);
    EXPECT_NE(Showing(tile), "com.maker.self");
  }
  // Each impression is its own fire-and-forget request: wait for both.
  ASSERT_TRUE(Pump(engine, [&] {
    return SeenCount(Impression("com.maker.gamma")) == 1 && SeenCount(Impression("com.maker.alpha")) == 1;
  }));
  Settle();
  // Counted again after all transfers have ended, since a surplus request could arrive after the
  // wait above was satisfied. Four turns over two icons show each one twice, yet each counts once.
  EXPECT_EQ(SeenCount(Impression("com.maker.gamma")), 1u);
  EXPECT_EQ(SeenCount(Impression("com.maker.alpha")), 1u);
  EXPECT_EQ(SeenCount(Impression("com.maker.self")), 0u);
}

TEST_F(CrossPromoTest, IconsTakeTurnsEveryThreeSecondsAndCountOncePerActivation) {
  CustomCrossPromo* tile = MakeTile(true);
  ASSERT_TRUE(tile);
  ASSERT_TRUE(Pump(engine, [] { return Shared().size() == 3; }));
  Settle();
  auto* picture = tile->Object().GetComponent<core::Image>();
  // Half transparent on purpose: the check after the loop shows that a turn sets the picture back
  // to opaque white.
  picture->color = core::Color{1, 1, 1, 0.5f};
  EXPECT_EQ(tile->currentPromotionIndex, -1);
  EXPECT_EQ(Showing(tile), kTileArt);  // the template's own picture until the first turn

  // Stopping 0.1 s short of the first turn means each 3 s step below crosses one turn and ends
  // well away from the next, so small timing errors do not matter.
  engine.RunFor(2.9);
  EXPECT_EQ(tile->currentPromotionIndex, -1);
  const char* order[] = {"com.a.one", "com.a.two", "com.a.three", "com.a.one", "com.a.two"};
  for (const char* id : order) {
    engine.RunFor(3.0);
    EXPECT_EQ(Showing(tile), id);
  }
  EXPECT_EQ(picture->color, (core::Color{1, 1, 1, 1}));

  // Off: no turns. On again: no new download, the next icon after 3 s, and
  // impressions counted afresh.
  tile->Object().SetActive(false);
  ASSERT_TRUE(Pump(engine, [&] {
    return SeenCount(Impression("com.a.one")) >= 1 && SeenCount(Impression("com.a.two")) >= 1 &&
           SeenCount(Impression("com.a.three")) >= 1;
  }));
  Settle();
  // The first two icons were shown twice in five turns but count once for this activation.
  for (const char* id : {"com.a.one", "com.a.two", "com.a.three"}) EXPECT_EQ(SeenCount(Impression(id)), 1u) << id;
  // Long enough for three turns; the picture must still be the one from before the tile was
  // switched off.
  engine.RunFor(9.0);
  EXPECT_EQ(Showing(tile), "com.a.two");
  tile->Object().SetActive(true);
  engine.RunFor(3.0);
  // The rotation goes on from where it stopped, with the third icon, and does not start over.
  EXPECT_EQ(Showing(tile), "com.a.three");
  ASSERT_TRUE(Pump(engine, [&] { return SeenCount(Impression("com.a.three")) == 2; }));
  EXPECT_EQ(SeenCount(k3D + "/Settings/crossPromo.txt"), 1u);
  EXPECT_EQ(SeenCount(k3D + "/icons/com.a.one.png"), 1u);
  // Still 1, because com.a.one has not come round again since the tile was switched back on.
  EXPECT_EQ(SeenCount(Impression("com.a.one")), 1u);
}

TEST_F(CrossPromoTest, ATapCountsAClickAndOpensTheStorePageOnceAnIconShows) {
  CustomCrossPromo* tile = MakeTile(true);
  ASSERT_TRUE(tile);
  ASSERT_TRUE(Pump(engine, [] { return Shared().size() == 3; }));
  Settle();
  auto* button = tile->Object().GetComponent<core::Button>();
  button->Press();  // nothing on show yet
  // Gives a wrongly sent click time to reach the server before its absence is checked.
  engine.RunFrames(10);
  Settle();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(SeenCount(Click("com.a.one")), 0u);

  engine.RunFor(3.0);
  button->Press();
  ASSERT_TRUE(Pump(engine, [&] { return SeenCount(Click("com.a.one")) == 1; }));
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.a.one"});
  std::ifstream events(dir / "events.log");
  // The extra parentheses around the first iterator keep the line from being read as a function
  // declaration.
  std::string log((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("CustomCrossPromotionClicked"), std::string::npos);
}

TEST_F(CrossPromoTest, WithoutAUsableServerAddressTheTileHidesAndFetchesNothing) {
  const std::string port = std::to_string(g_server->Port());
  // In turn: no address, a scheme other than http, an address that already has a query, one
  // without a scheme, and one with a blank in the host.
  for (std::string address : {std::string(""), std::string("ftp://127.0.0.1:" + port),
                              "http://127.0.0.1:" + port + "/?x=", std::string("127.0.0.1:" + port),
                              std::string("http://127.0.0.1 :1")}) {
    SCOPED_TRACE(address);
    CustomCrossPromo::SetServerAddress(address);
    // The bad address goes into both places, so neither the address set in code nor the preference
    // can supply a usable one.
    core::Preferences::SetString(CustomCrossPromo::kServerPreference, address);
    CustomCrossPromo* tile = MakeTile(true);
    ASSERT_TRUE(tile);
    // The tile switches itself off as soon as it is activated, before any frame has run.
    EXPECT_FALSE(tile->Object().ActiveSelf());
    // Longer than one turn, so a late request or rotation would show in the checks after the loop.
    engine.RunFor(4.0);
  }
  EXPECT_TRUE(Seen().empty());
  EXPECT_FALSE(CustomCrossPromo::promotionalSprites);

  // The preference alone is enough; a trailing "/" is fine.
  CustomCrossPromo::SetServerAddress("");
  core::Preferences::SetString(CustomCrossPromo::kServerPreference, g_server->Base() + "/");
  CustomCrossPromo* tile = MakeTile(true);
  ASSERT_TRUE(tile);
  EXPECT_TRUE(tile->Object().ActiveSelf());
  ASSERT_TRUE(Pump(engine, [] { return Shared().size() == 3; }));
}

TEST_F(CrossPromoTest, AFailedListLeavesTheTileAsItWasAndTheNextActivationTriesAgain) {
  // The server has nothing under this path, so the request for the list arrives but fails.
  CustomCrossPromo::SetServerAddress(g_server->Url("/elsewhere"));
  CustomCrossPromo* tile = MakeTile(false);
  ASSERT_TRUE(tile);
  const std::string list = "/elsewhere" + k2D + "/Settings/crossPromo.txt";
  ASSERT_TRUE(Pump(engine, [&] { return SeenCount(list) == 1; }));
  Settle();
  // Time for two turns: without a list the rotation must not start at all.
  engine.RunFor(7.0);
  EXPECT_TRUE(CustomCrossPromo::packages.empty());
  EXPECT_EQ(tile->currentPromotionIndex, -1);  // never rotated
  EXPECT_EQ(Showing(tile), kTileArt);

  // Switching off and on is the retry. As the first attempt stored nothing, the tile asks for the
  // list again.
  tile->Object().SetActive(false);
  tile->Object().SetActive(true);
  ASSERT_TRUE(Pump(engine, [&] { return SeenCount(list) == 2; }));
}

TEST_F(CrossPromoTest, TwoTilesStartingTogetherShareOneSetOfIcons) {
  CustomCrossPromo* a = MakeTile(true);
  CustomCrossPromo* b = MakeTile(true);
  ASSERT_TRUE(a && b);
  // Neither tile finds icons when it starts, so both download the whole set; the second request
  // for the last icon shows that both got to the end.
  ASSERT_TRUE(Pump(engine, [&] { return SeenCount(k3D + "/icons/com.a.three.png") == 2; }));
  Settle();
  engine.Frame();
  // Two full downloads still leave each icon in the shared list once.
  EXPECT_EQ(Shared(), (std::vector<std::string>{"com.a.one", "com.a.two", "com.a.three"}));
  // A later tile reuses them.
  CustomCrossPromo* c = MakeTile(true);
  engine.RunFor(3.0);
  EXPECT_EQ(Showing(c), "com.a.one");
  // Two requests from the first two tiles and none from the third.
  EXPECT_EQ(SeenCount(k3D + "/Settings/crossPromo.txt"), 2u);
}

TEST_F(CrossPromoTest, WithNoIconTheRotationRunsAndLogsWithoutAPicture) {
  // Only our own game on the list: nothing to show.
  CustomCrossPromo::SetServerAddress(g_server->Url("/solo"));
  auto* tile = MakeTile(true, "com.a.one");
  ASSERT_TRUE(tile);
  // Created before the first frame is pumped, so the lines logged during loading are caught.
  core::LogCapture log;
  // With no icon to come there is no sprite count to wait for, so the log line serves as the
  // signal.
  ASSERT_TRUE(Pump(engine, [&] { return log.Contains("Promotions0"); }));
  EXPECT_EQ(SeenCount("/solo" + k3D + "/icons/com.a.one.png"), 0u);
  engine.RunFor(3.0);
  EXPECT_TRUE(log.Contains("Error in verifyTextures:"));
  // The turn still moves the index from -1 to 0 although there is no picture for it, so a tap must
  // cope with an index that has no icon behind it.
  EXPECT_EQ(tile->currentPromotionIndex, 0);
  tile->onClick();
  EXPECT_TRUE(opened.empty());
}

}  // namespace
