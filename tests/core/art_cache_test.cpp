// SVG pictures drawn once are read back from the cache folder on later
// loads, and whatever happens to the folder, a load gives the right picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/platform/ArtCache.h"
#include "core/platform/ImageFile.h"
#include "core/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;
using namespace core;

class ArtCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("art_cache_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    cache = root / "cache";
    ArtCache::SetFolder(cache);
  }
  void TearDown() override {
    ArtCache::SetFolder({});
    ArtCache::SetLimit(256u << 20);
    fs::remove_all(root);
  }
  // A 40 x 20 picture: its left half in `left`, the right half clear.
  fs::path Svg(const std::string& name, const char* left) {
    fs::path f = root / (name + ".svg");
    std::ofstream(f) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                     << R"(<rect x="0" y="0" width="20" height="20" fill=")" << left << R"("/></svg>)";
    return f;
  }
  static std::vector<fs::path> Entries(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
      if (e.path().extension() == ".art") out.push_back(e.path());
    return out;
  }
  // Red on the left, clear on the right: the picture of Svg(.., "#ff0000").
  static void ExpectRed(const std::shared_ptr<Texture2D>& t) {
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Width(), 80);
    ASSERT_GE(t->Height(), 40);
    EXPECT_EQ(t->GetPixel32(10, 20), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t->GetPixel32(70, 20).a, 0);
  }

  fs::path root, cache;
};

TEST_F(ArtCacheTest, ADrawnPictureIsReadBackAndADamagedOneDrawnAgain) {
  fs::path svg = Svg("red", "#ff0000");
  auto first = LoadImageFile(svg, 80, 0);
  ExpectRed(first);
  auto entries = Entries(cache);
  ASSERT_EQ(entries.size(), 1u);
  auto again = LoadImageFile(svg, 80, 0);
  ExpectRed(again);
  EXPECT_EQ(again->RawData(), first->RawData());
  EXPECT_EQ(Entries(cache).size(), 1u);
  {
    // Read, not drawn: an entry made whole with other pixels is what comes back.
    std::fstream f(entries[0], std::ios::binary | std::ios::in | std::ios::out);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    constexpr size_t kHeader = 40;
    bytes[kHeader + 0] = 7;  // the bottom-left pixel's red
    uint64_t sum = ArtCache::Checksum(bytes.data() + kHeader, bytes.size() - kHeader);
    for (int i = 0; i < 8; ++i) bytes[32 + i] = static_cast<char>(sum >> (8 * i));
    f.seekp(0);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(LoadImageFile(svg, 80, 0)->GetPixel32(0, 0).r, 7);
  std::filesystem::remove(entries[0]);
  ExpectRed(LoadImageFile(svg, 80, 0));
  // Another size is another entry.
  ASSERT_TRUE(LoadImageFile(svg, 40, 0));
  EXPECT_EQ(Entries(cache).size(), 2u);

  // Damage: a flipped byte in the pixels, a cut, a file of something else.
  const std::string good = [&] { std::ifstream in(entries[0], std::ios::binary); return std::string(std::istreambuf_iterator<char>(in), {}); }();
  const std::string damaged[] = {good.substr(0, 40) + char(good[40] ^ 0x55) + good.substr(41), good.substr(0, good.size() / 2),
                                 "not an entry", ""};
  for (const std::string& bytes : damaged) {
    std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << bytes;
    ExpectRed(LoadImageFile(svg, 80, 0));
    // Drawn again and kept whole.
    std::ifstream in(entries[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good);
  }
}

TEST_F(ArtCacheTest, AChangedPictureIsNeverShownFromAnOldEntry) {
  fs::path svg = Svg("art", "#ff0000");
  ExpectRed(LoadImageFile(svg, 80, 0));
  Svg("art", "#0000ff");  // same file, same size, new content
  auto blue = LoadImageFile(svg, 80, 0);
  ASSERT_TRUE(blue);
  EXPECT_EQ(blue->GetPixel32(10, 20), (Color32{0, 0, 255, 255}));
  // An old entry renamed to the new one's name is refused too.
  auto entries = Entries(cache);
  ASSERT_EQ(entries.size(), 2u);
  fs::path red = Svg("art", "#ff0000");
  for (auto& e : entries) {
    std::ifstream in(e, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    for (auto& other : entries) std::ofstream(other, std::ios::binary | std::ios::trunc) << bytes;
    ExpectRed(LoadImageFile(red, 80, 0));
  }
}

TEST_F(ArtCacheTest, AFolderThatCannotBeWrittenOrIsFullStillGivesThePicture) {
  // Unwritable: its place is taken by a file.
  std::ofstream(root / "taken") << "x";
  ArtCache::SetFolder(root / "taken" / "art");
  fs::path svg = Svg("red", "#ff0000");
  ExpectRed(LoadImageFile(svg, 80, 0));
  ExpectRed(LoadImageFile(svg, 80, 0));

  // Full: room for about two entries; the oldest go, the newest stays.
  ArtCache::SetFolder(cache);
  ASSERT_TRUE(LoadImageFile(Svg("size", "#000000"), 80, 0));
  ASSERT_EQ(Entries(cache).size(), 1u);
  const uint64_t entry = fs::file_size(Entries(cache)[0]);
  ArtCache::SetLimit(entry * 2 + entry / 2);
  const char* colours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff"};
  for (const char* c : colours) {
    ASSERT_TRUE(LoadImageFile(Svg(std::string("c") + c, c), 80, 0));
    uint64_t total = 0;
    for (auto& e : Entries(cache)) total += fs::file_size(e);
    EXPECT_LE(total, entry * 2 + entry / 2);
  }
  EXPECT_GE(Entries(cache).size(), 1u);
  ExpectRed(LoadImageFile(Svg("c#ff0000", "#ff0000"), 80, 0));
}

}  // namespace
