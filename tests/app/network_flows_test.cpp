// Flows that need a server: the program plays a script against a local
// maker server on 127.0.0.1 (the cross-promotion list, icons and statistics,
// and a native advertisement's picture).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/platform/ImageFile.h"
#include "fault/FaultSupport.h"
#include "net/LocalServer.h"

namespace fs = std::filesystem;

namespace {

const std::string kFolder = "/Dulcetria/CrossPromotion/2D/Android";
const std::string kStats = "/ads_mgmt/controllers/set_ads_stats.php?package_id=";
const std::string kOwn = "com.velm.makeoverparty";

// A w x h picture: a rounded tile of `fill` with a white dot, so icons and
// pictures look like something on the screenshots.
std::string Picture(int w, int h, core::Color32 fill) {
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 0);
  const float r = 0.18f * static_cast<float>(std::min(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float dx = std::max({r - static_cast<float>(x), static_cast<float>(x) - (w - 1 - r), 0.0f});
      float dy = std::max({r - static_cast<float>(y), static_cast<float>(y) - (h - 1 - r), 0.0f});
      if (dx * dx + dy * dy > r * r) continue;
      float cx = static_cast<float>(x) - w / 2.0f, cy = static_cast<float>(y) - h / 2.0f;
      bool dot = cx * cx + cy * cy < 0.07f * static_cast<float>(w * h);
      unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = dot ? 255 : fill.r;
      p[1] = dot ? 255 : fill.g;
      p[2] = dot ? 255 : fill.b;
      p[3] = 255;
    }
  fault::TempDir tmp;
  fs::path file = tmp.Path() / "p.png";
  if (!core::WritePngFile(file, rgba.data(), w, h)) return {};
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(NetworkFlows, PromotionTileRotatesAndOpensTheStoreAndAnAdvertisementShowsItsPicture) {
  if (fault::ProgramPath().empty()) GTEST_SKIP() << "the program is not built";
  testnet::LocalServer server;
  server.Serve(kFolder + "/Settings/crossPromo.txt", "com.maker.bunnybakery\r\n" + kOwn + "\r\ncom.maker.ponypaint\n");
  server.Serve(kFolder + "/icons/com.maker.bunnybakery.png", Picture(192, 192, {255, 150, 190, 255}), "image/png");
  server.Serve(kFolder + "/icons/com.maker.ponypaint.png", Picture(192, 192, {120, 190, 255, 255}), "image/png");
  server.Serve(kFolder + "/icons/" + kOwn + ".png", Picture(192, 192, {0, 0, 0, 255}), "image/png");
  server.Serve("/ads_mgmt/controllers/set_ads_stats.php", "ok");
  server.Serve("/ads/picture.png", Picture(508, 260, {255, 200, 80, 255}), "image/png");
  ASSERT_TRUE(server.Start());

  // The script with this server's address in it, in a fresh data folder.
  fault::TempDir tmp;
  std::string script = ReadAll(fs::path(MAKEOVER_ASSETS_DIR).parent_path() / "tests/scripts/network/promo_and_pictures.txt");
  ASSERT_FALSE(script.empty());
  for (size_t at; (at = script.find("@SERVER@")) != std::string::npos;) script.replace(at, 8, server.Base());
  fault::WriteAll(tmp.Path() / "flow.txt", script);
  const fs::path data = tmp.Path() / "data";
  fs::create_directories(data);

  auto run = fault::RunProgram({"--size", "1080x1920", "--lang", "en", "--data-dir", data.string(), "--promo-server",
                                server.Base(), "--script", (tmp.Path() / "flow.txt").string()},
                               "info");
  ASSERT_EQ(run.status, 0) << run.output;

  // Both other games were shown and counted once per tile; this game is
  // never fetched, shown or counted.
  EXPECT_EQ(server.Count(kStats + "com.maker.bunnybakery&click=0&impression=1"), 2u) << "home screen, front menu";
  EXPECT_EQ(server.Count(kStats + "com.maker.ponypaint&click=0&impression=1"), 1u);
  EXPECT_EQ(server.Count(kFolder + "/icons/" + kOwn + ".png"), 0u);
  EXPECT_EQ(server.Count(kStats + kOwn + "&click=0&impression=1"), 0u);
  // The home tile was tapped on the second game, the front menu's on the first.
  EXPECT_EQ(server.Count(kStats + "com.maker.ponypaint&click=1&impression=0"), 1u);
  EXPECT_EQ(server.Count(kStats + "com.maker.bunnybakery&click=1&impression=0"), 1u);
  EXPECT_NE(run.output.find("OpenURL (no display): https://play.google.com/store/apps/details?id=com.maker.ponypaint"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(server.Count("/ads/picture.png"), 1u);
  // Settings, icons and pictures were each fetched once for the whole run.
  EXPECT_EQ(server.Count(kFolder + "/Settings/crossPromo.txt"), 1u);

  // Keep the screens for a look (MAKEOVER_KEEP_SHOTS=folder).
  if (const char* keep = std::getenv("MAKEOVER_KEEP_SHOTS")) {
    fs::create_directories(keep);
    for (auto& f : fs::directory_iterator(data))
      if (f.path().extension() == ".png")
        fs::copy_file(f.path(), fs::path(keep) / f.path().filename(), fs::copy_options::overwrite_existing);
  }
}
