// --frame-times, which bench/run reads for the worst frame of each scene
// switch: one line a frame, "SECONDS MILLISECONDS SCENE".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "fault/FaultSupport.h"

namespace {

TEST(FrameTimes, OneLineAFrameWithItsStartItsLengthAndItsScene) {
  fault::TempDir tmp;
  const auto file = tmp.Path() / "frames.txt";
  auto run = fault::RunProgram({"--data-dir", (tmp.Path() / "data").string(), "--size", "64x64", "--frames", "30",
                                "--frame-times", file.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(file);
  std::string line;
  int lines = 0;
  // Starts below zero so that the first frame, which must start at 0, passes the order check in
  // the loop.
  double previous = -1;
  // A missing or empty file never enters the loop, so the count stays 0 and fails against the 30
  // frames asked for.
  while (std::getline(in, line)) {
    std::istringstream words(line);
    double at = -1, ms = -1;
    std::string scene, rest;
    ASSERT_TRUE(words >> at >> ms >> scene) << "line " << lines + 1 << ": " << line;
    // A fourth word fails the test, so a scene name containing a space would too.
    EXPECT_FALSE(words >> rest) << "line " << lines + 1 << ": " << line;
    if (lines == 0) {
      EXPECT_EQ(at, 0) << "seconds count from the first frame";
    }
    // Equal starts pass; only a step back in time fails.
    EXPECT_GE(at, previous) << "line " << lines + 1;
    EXPECT_GE(ms, 0) << "line " << lines + 1;
    previous = at;
    ++lines;
  }
  EXPECT_EQ(lines, 30);
}

TEST(FrameTimes, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  fault::TempDir tmp;
  // Nothing creates "no/such" in the fresh temporary folder, so the file has no parent folder to
  // be opened in.
  auto run = fault::RunProgram({"--data-dir", (tmp.Path() / "data").string(), "--size", "64x64", "--frames", "3",
                                "--frame-times", (tmp.Path() / "no" / "such" / "folder.txt").string()});
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(tmp.Path() / "data" / "prefs.json")) << "the game ran";
}

}  // namespace
