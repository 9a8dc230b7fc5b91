// The gallery as the program keeps it on disk: the scripts in
// tests/scripts/gallery play the screens, these tests look at the folder
// before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/ImageFile.h"
#include "core/render/Texture2D.h"
#include "fault/FaultSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(MAKEOVER_ASSETS_DIR).parent_path() / "tests/scripts/gallery";

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

fault::ProgramRun Play(const fs::path& data, const char* script, const char* lang = "en") {
  return fault::RunProgram({"--size", "540x960", "--lang", lang, "--data-dir", data.string(), "--script",
                            (kScripts / script).string()});
}

void WritePicture(const fs::path& file, int w, int h, unsigned char shade) {
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, shade);
  ASSERT_TRUE(core::WritePngFile(file, rgba.data(), w, h));
}

}  // namespace

TEST(GalleryFlows, ThreeSavedPicturesStayInOrderAcrossARestartAndDeletingNeedsAGrownUp) {
  if (fault::ProgramPath().empty()) GTEST_SKIP() << "the program is not built";
  fault::TempDir tmp;
  const fs::path data = tmp.Path() / "data";
  fs::create_directories(data);

  auto run = Play(data, "save_three.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  // Three pictures, named so that they sort in the order they were taken,
  // each with a small copy; the two fixed files are written as before.
  const std::vector<std::string> pictures = Names(data / "gallery");
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(Names(data / "gallery" / "thumbs"), pictures);
  // The last two are the second play-screen picture and the photo step's.
  EXPECT_EQ(fault::ReadAll(data / "gallery" / pictures[1]), fault::ReadAll(data / "MyTovik.png"));
  EXPECT_EQ(fault::ReadAll(data / "gallery" / pictures[2]), fault::ReadAll(data / "Screenshot.png"));
  auto full = core::LoadImageFile(data / "gallery" / pictures[0]);
  auto thumb = core::LoadImageFile(data / "gallery" / "thumbs" / pictures[0]);
  ASSERT_TRUE(full && thumb);
  EXPECT_EQ(full->Width(), 540);
  EXPECT_EQ(thumb->Width(), 270);
  EXPECT_EQ(thumb->Height(), 480);
  EXPECT_TRUE(fs::is_regular_file(data / "MyTovik.png"));
  EXPECT_TRUE(fs::is_regular_file(data / "Screenshot.png"));

  // The next launch shows them again and deletes the middle one (the second
  // tile, newest first) only past the gate.
  run = Play(data, "after_restart.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Names(data / "gallery"), (std::vector<std::string>{pictures[0], pictures[2]}));
  EXPECT_EQ(Names(data / "gallery" / "thumbs"), (std::vector<std::string>{pictures[0], pictures[2]}));
}

TEST(GalleryFlows, AtTheLimitTheOldestGoAndDamagedOrForeignFilesAreSkipped) {
  if (fault::ProgramPath().empty()) GTEST_SKIP() << "the program is not built";
  fault::TempDir tmp;
  const fs::path data = tmp.Path() / "data";
  const fs::path gallery = data / "gallery";
  fs::create_directories(gallery / "thumbs");
  // 199 good pictures from 2020, one damaged one (newer), two foreign files.
  std::vector<std::string> good;
  for (int i = 0; i < 199; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "20200101-%02d%02d00-000.png", i / 60, i % 60);
    good.push_back(name);
    WritePicture(gallery / name, 54, 96, static_cast<unsigned char>(i));
    WritePicture(gallery / "thumbs" / name, 27, 48, static_cast<unsigned char>(i));
  }
  fault::WriteAll(gallery / "20240101-120000-000.png", "not a picture at all");
  fault::WriteAll(gallery / "thumbs" / "20240101-120000-000.png", "\x89PNG\r\n\x1a\n broken");
  fault::WriteAll(gallery / "holiday.png", "someone else's");
  fault::WriteAll(gallery / "notes.txt", "keep me");

  auto run = Play(data, "limit_zh.txt", "zh");
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> names = Names(gallery);
  // The oldest good picture made room for the new one; nothing else went.
  EXPECT_EQ(std::count(names.begin(), names.end(), good[0]), 0);
  EXPECT_FALSE(fs::exists(gallery / "thumbs" / good[0]));
  EXPECT_EQ(std::count(names.begin(), names.end(), good[1]), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "20240101-120000-000.png"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "holiday.png"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "notes.txt"), 1);
  EXPECT_EQ(names.size(), 200u + 2u);
}
