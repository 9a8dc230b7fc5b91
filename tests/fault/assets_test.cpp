// Missing and broken assets: the one load ends without effect and one log
// line naming the asset, and the game goes on (the scene shown stays, frames
// run, the next good load works).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FaultSupport.h"
#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/audio/Audio.h"
#include "core/audio/AudioClip.h"
#include "core/audio/AudioSource.h"
#include "core/data/DataFile.h"
#include "core/net/Http.h"
#include "core/platform/ImageFile.h"
#include "core/render/Font.h"
#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneObject.h"
#include "core/util/Log.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using fault::Complaints;

// Computes the reflected CRC-32 that ends every PNG chunk. PngClaiming needs correct checksums, so
// that a picture is refused for the size it claims and not for a damaged chunk.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    // The term 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its lengths, sizes and checksums with the high byte first: 16 becomes 00 00 00 10.
// The braces build a string of exactly four chars, so zero bytes are kept.
std::string BigEndian(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG whose header claims `w` x `h` pixels and whose data is a few bytes.
std::string PngClaiming(uint32_t w, uint32_t h) {
  // The explicit length 5 is needed because the literal holds zero bytes; without it the string
  // would end at the first one and the header would be too short.
  std::string ihdr = "IHDR" + BigEndian(w) + BigEndian(h) + std::string("\x08\x06\x00\x00\x00", 5);
  std::string idat = "IDAT" + std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
  // Expects `body` to begin with the four-letter chunk type. The length field counts the data
  // alone, hence the minus 4, while the checksum covers type and data. For "IEND" the length is
  // therefore 0.
  auto chunk = [](const std::string& body) {
    return BigEndian(static_cast<uint32_t>(body.size() - 4)) + body + BigEndian(Crc32(body));
  };
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk(ihdr) + chunk(idat) + chunk("IEND");
}

// Gives each test an engine and a resource root in a fresh temporary folder holding one good
// picture. Resource root, template cache and scene provider are shared by the whole process, so
// whatever a test changes there must be put back.
class AssetFault : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = core::Resources::Root();
    core::Resources::SetRoot(tmp.Path());
    // Templates cached under the former root must not answer for equal paths under this one.
    core::Templates::ClearCache();
    fs::create_directories(tmp.Path() / "Art");
    fs::create_directories(tmp.Path() / "UI");
    fs::create_directories(tmp.Path() / "scenes");
    // Four bytes per pixel, 8 * 8 * 4 = 256 in all, each 200.
    std::vector<unsigned char> px(8 * 8 * 4, 200);
    ASSERT_TRUE(core::WritePngFile(tmp.Path() / "Art" / "good.png", px.data(), 8, 8));
  }
  // Runs before the members are destroyed, so the root no longer points at the temporary folder
  // when that folder is deleted.
  void TearDown() override {
    core::Templates::ClearCache();
    core::Resources::SetRoot(previous_);
  }
  // The parent folder must exist already: WriteAll neither creates folders nor reports a failed
  // write. SetUp makes Art, UI and scenes; a test that uses another folder creates it first.
  void Put(const std::string& path, const std::string& bytes) { fault::WriteAll(tmp.Path() / path, bytes); }

  // Declared before the engine, so it is destroyed after it and the folder outlives anything the
  // engine may still hold from it.
  fault::TempDir tmp;
  support::TestEngine engine;
  fs::path previous_;
};

TEST_F(AssetFault, BrokenPicturesLoadAsNothingWithOneLine) {
  const std::string good = fault::ReadAll(tmp.Path() / "Art" / "good.png");
  struct Case {
    const char* name;
    std::string file, bytes;
  };
  const std::vector<Case> cases = {
      {"empty file", "Art/empty.png", ""},
      {"not a picture", "Art/text.png", "hello, this is not a PNG"},
      {"cut short", "Art/cut.png", good.substr(0, good.size() / 2)},
      {"header claims zero size", "Art/zero.png", PngClaiming(0, 0)},
      {"SVG that is no XML", "Art/broken.svg", "<<<< not & svg >"},
      {"SVG of no size", "Art/nosize.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'></svg>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.file, c.bytes);
    // Resources are asked for without their extension: "Art/empty.png" on disk is loaded as
    // "Art/empty".
    std::string path = fs::path(c.file).replace_extension().string();
    // A new capture for each case, so that the count below belongs to this one load.
    core::LogCapture log;
    EXPECT_FALSE(core::Resources::LoadSprite(path));
    auto lines = Complaints(log.Text());
    // Must be an ASSERT, because the next check reads lines[0] and would run past an empty vector.
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    EXPECT_NE(lines[0].find(fs::path(c.file).filename().string()), std::string::npos) << lines[0];
  }
  engine.Frame();
  EXPECT_TRUE(core::Resources::LoadSprite("Art/good"));  // the next good one still loads
}

// A file that claims a huge picture must be refused from its header or its
// declared size: the load may not take the memory the claim asks for.
// Measured in a child process so a failure cannot take this one down.
TEST_F(AssetFault, APictureClaimingAHugeSizeIsRefusedBeforeItIsDecoded) {
  const std::string ns = "xmlns='http://www.w3.org/2000/svg'";
  // Ends with the closing tag of the element the case opened. In the nested case it closes the
  // inner svg, which is why that case adds one more closing tag.
  const std::string shape = "<rect width='10' height='10' fill='red'/></svg>";
  struct Case {
    const char* name;
    std::string file, bytes;
    int w = 0, h = 0;      // the size asked for (0: the picture's own)
    bool mayLoad = false;  // drawn inside the size asked for
  };
  const std::vector<Case> cases = {
      {"PNG header of 20000 x 20000", "huge.png", PngClaiming(20000, 20000)},  // 1.6 GB as RGBA
      {"SVG of 24000 x 24000", "huge.svg", "<svg " + ns + " width='24000' height='24000'>" + shape},
      {"SVG view box of 24000 x 24000", "box.svg", "<svg " + ns + " viewBox='0 0 24000 24000'>" + shape},
      {"SVG of 250 inches", "inches.svg", "<svg " + ns + " width='250in' height='1in'>" + shape},
      {"SVG of 1 x 100000 asked 100 wide", "tall.svg", "<svg " + ns + " width='1' height='100000'>" + shape, 100, 0},
      {"SVG of no size", "nosize.svg", "<svg " + ns + ">" + shape},
      {"SVG asked for 100000 px", "asked.svg", "<svg " + ns + " width='10' height='10'>" + shape, 100000, 100000},
      {"SVG with a huge one inside", "inner.svg",
       "<svg " + ns + " width='10' height='10'><svg width='30000' height='30000'>" + shape + "</svg>", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("Art/" + c.file, c.bytes);
    // No fault is made here: Writable with an empty `prepare` just runs the body in a forked
    // child. The file was put in place before the fork, and the problems come back as text through
    // the pipe.
    auto r = fault::InFaultyFolder(tmp.Path(), fault::Folder::Writable, [] {}, [&] {
      std::string problems;
      rusage before{}, after{};
      // ru_maxrss is the peak resident size, in kilobytes on Linux, and it does not fall when
      // memory is freed. A large buffer that the load fills and releases again still shows in the
      // difference.
      getrusage(RUSAGE_SELF, &before);
      core::LogCapture log;
      auto tex = core::LoadImageFile(tmp.Path() / "Art" / c.file, c.w, c.h);
      if (tex && !c.mayLoad) problems += "loaded\n";
      // The nested case may load, but only near its outer 10 x 10 size; a texture that followed
      // the inner 30000 would be caught here.
      if (tex && (tex->Width() > 16 || tex->Height() > 16)) problems += "drawn larger than asked\n";
      // Only a refusal has to log. A case that may load is free to do so in silence.
      if (!tex && Complaints(log.Text()).size() != 1) problems += "expected one log line, got:\n" + log.Text();
      getrusage(RUSAGE_SELF, &after);
      long grewMb = (after.ru_maxrss - before.ru_maxrss) / 1024;
      if (grewMb > 256) problems += "took " + std::to_string(grewMb) + " MB to refuse it\n";
      return problems;
    });
    // False when the child crashed or ended with a nonzero status; `problems` then also names the
    // signal or status.
    EXPECT_TRUE(r.ran) << r.problems;
    EXPECT_EQ(r.problems, "");
  }
}

// Art is drawn at the size it declares, or fitted to the size asked for.
TEST_F(AssetFault, AnSvgIsDrawnAtItsOwnSizeOrTheOneAsked) {
  // Declared size and view box differ on purpose: with no size asked the result must be 100 x 50,
  // not the 200 x 100 of the view box.
  Put("Art/pill.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50' viewBox='0 0 200 100'>"
                      "<rect width='200' height='100' fill='#3080ff'/></svg>");
  Put("Art/boxed.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 60 30'>"
                       "<rect width='60' height='30' fill='#3080ff'/></svg>");
  struct Case {
    const char* file;
    int w, h, wantW, wantH;
  };
  // A zero side follows from the other by the picture's proportions: 40 x 0 gives 40 x 20. With
  // both given, the picture is fitted inside without stretching: 300 x 300 gives 300 x 150.
  for (const Case& c : std::vector<Case>{{"pill.svg", 0, 0, 100, 50}, {"pill.svg", 40, 0, 40, 20},
                                         {"pill.svg", 0, 25, 50, 25}, {"pill.svg", 300, 300, 300, 150},
                                         {"boxed.svg", 0, 0, 60, 30}, {"boxed.svg", 0, 60, 120, 60}}) {
    SCOPED_TRACE(std::string(c.file) + " asked " + std::to_string(c.w) + "x" + std::to_string(c.h));
    auto tex = core::LoadImageFile(tmp.Path() / "Art" / c.file, c.w, c.h);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), c.wantW);
    EXPECT_EQ(tex->Height(), c.wantH);
    // The ff of the fill colour at the centre shows that the art was really drawn, not just a
    // blank texture of the right size made.
    EXPECT_EQ(tex->GetPixel32(c.wantW / 2, c.wantH / 2).b, 255);
  }
}

// A 16 x 16 palette PNG whose tRNS chunk claims 256 MB (one byte changed);
// a decoder that reads on past the end of its input loops on it forever.
const unsigned char kForgedChunkPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10,
    0x04, 0x03, 0x00, 0x00, 0x00, 0xed, 0xdd, 0xe2, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x67, 0x41, 0x4d, 0x41, 0x00, 0x00, 0xb1, 0x8f, 0x0b, 0xfc, 0x61,
    0x05, 0x00, 0x00, 0x00, 0x18, 0x50, 0x4c, 0x54, 0x45, 0xbd, 0xbd, 0xbd,
    0x00, 0xff, 0x00, 0xc0, 0xc0, 0xc0, 0x80, 0x80, 0x80, 0x00, 0x00, 0x80,
    0xff, 0xff, 0xff, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x31, 0x8b, 0xdc,
    0x1f, 0x10, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x40, 0xe6,
    0xd8, 0x66, 0x00, 0x00, 0x00, 0x68, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c,
    0x25, 0xcb, 0xb1, 0x0d, 0x03, 0x31, 0x0c, 0x03, 0x40, 0xa6, 0xf2, 0x06,
    0x19, 0x80, 0x2a, 0x34, 0x41, 0xe0, 0x36, 0x33, 0x18, 0x30, 0xb2, 0x81,
    0xd5, 0x2a, 0x02, 0xf2, 0x5a, 0x3f, 0xb2, 0x9f, 0xd5, 0x81, 0x20, 0x81,
    0xcc, 0xaf, 0x67, 0x02, 0x6d, 0xce, 0x8f, 0xcd, 0xe9, 0x68, 0xa4, 0x24,
    0xd9, 0x81, 0x60, 0xb7, 0x21, 0x7e, 0xf0, 0xdb, 0xc5, 0xc6, 0x90, 0x1a,
    0x3f, 0x82, 0x2f, 0xf6, 0xe5, 0x78, 0x06, 0x87, 0x5c, 0xcb, 0x70, 0x05,
    0x99, 0x6b, 0xbd, 0xd1, 0x82, 0xaa, 0x69, 0x67, 0xac, 0xc9, 0x38, 0xf7,
    0x50, 0x52, 0x0b, 0x92, 0x5a, 0x29, 0x74, 0xbb, 0xd1, 0x3c, 0x6e, 0x6c,
    0x56, 0xfe, 0x39, 0x99, 0x1f, 0x4d, 0x9c, 0x32, 0x25, 0x09, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82
};

// As an asset and as a download: refused, with one line, in a moment.
TEST_F(AssetFault, APictureWithAChunkRunningPastItsEndIsRefused) {
  // The length is passed because the bytes contain zeros, at which a plain C string would end.
  const std::string forged(reinterpret_cast<const char*>(kForgedChunkPng), sizeof kForgedChunkPng);
  Put("Art/forged.png", forged);
  auto r = fault::InFaultyFolder(tmp.Path(), fault::Folder::Writable, [] {}, [&] {
    // SIGALRM is not handled here, so it kills the child and `ran` becomes false. Without it the
    // parent would block for good, reading a pipe that the looping child keeps open.
    alarm(10);  // a decoder that loops ends the child, not the test run
    std::string problems;
    core::LogCapture log;
    if (core::Resources::LoadSprite("Art/forged")) problems += "loaded as an asset\n";
    // Counted before DecodePicture runs, so that only the asset load is measured. The download
    // path is judged by its `error` text instead.
    if (Complaints(log.Text()).size() != 1) problems += "expected one log line, got:\n" + log.Text();
    std::string error;
    if (core::DecodePicture(kForgedChunkPng, sizeof kForgedChunkPng, 2048, error)) problems += "decoded as a download\n";
    else if (error.empty()) problems += "a refused download says nothing\n";
    return problems;
  });
  EXPECT_TRUE(r.ran) << r.problems;
  EXPECT_EQ(r.problems, "");
}

// One missing sprite fails the whole template: Instantiate returns null and no half-built object
// may remain among the scene's roots.
TEST_F(AssetFault, MissingPictureInATemplateBuildsNothing) {
  Put("UI/P.json", R"({"root": {"name": "P", "children": [
      {"name": "Pic", "rect": {}, "components": [{"Image": {"sprite": "Art/gone"}}]}]}})");
  core::LogCapture log;
  EXPECT_EQ(core::Templates::Instantiate("UI/P"), nullptr);
  EXPECT_TRUE(log.Contains("Art/gone")) << log.Text();
  engine.Frame();
  EXPECT_TRUE(core::Scenes::Active().Roots().empty());

  // With the picture in place the same file builds.
  fault::WriteAll(tmp.Path() / "Art" / "gone.png", fault::ReadAll(tmp.Path() / "Art" / "good.png"));
  // Makes the second attempt start from the files again instead of from anything kept from the
  // failed one.
  core::Templates::ClearCache();
  EXPECT_NE(core::Templates::Instantiate("UI/P"), nullptr);
}

// Unlike a missing picture, a missing sound does not stop the template: the object and its
// AudioSource are built, with an empty clip.
TEST_F(AssetFault, MissingSoundLeavesThePlayerSilent) {
  Put("UI/S.json", R"({"root": {"name": "S", "components": [{"AudioSource": {"clip": "Sounds/gone", "playOnAwake": true}}]}})");
  core::LogCapture log;
  EXPECT_FALSE(core::AudioClip::Load("Sounds/gone"));
  // Checked before Instantiate, which asks for the same clip and may add lines to this capture.
  EXPECT_EQ(Complaints(log.Text()).size(), 1u) << log.Text();
  core::SceneObject* s = core::Templates::Instantiate("UI/S");
  ASSERT_NE(s, nullptr) << log.Text();
  auto* player = s->GetComponent<core::AudioSource>();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->clip);
  // Playing without a clip must do no harm, and the player must still report that it is not
  // playing after some frames.
  player->Play();
  engine.RunFrames(3);
  EXPECT_FALSE(player->IsPlaying());
}

// Outside files larger than their cap, or claiming more than they hold, are
// refused with one line before they are read or decoded (the fuzzers stop at
// 64 KiB, so the big ones are here). Large files are sparse: nothing is
// written.
TEST_F(AssetFault, FilesPastTheirCapAreRefusedUnread) {
  // Writes four bytes and then extends the file to `size`, leaving a hole. It also creates the
  // parent folder, which Put relies on for Sounds below.
  auto sparse = [&](const std::string& path, off_t size) {
    fs::create_directories((tmp.Path() / path).parent_path());
    fault::WriteAll(tmp.Path() / path, "RIFF");
    fs::resize_file(tmp.Path() / path, static_cast<uintmax_t>(size));
  };
  // Each size is one MiB above the cap named in its case: 65 << 20 is 68157440 bytes against 64
  // MiB.
  sparse("Art/big.png", 65 << 20);
  sparse("Art/big.svg", 65 << 20);
  sparse("Sounds/big.wav", 65 << 20);
  sparse("Fonts/big.ttf", 129 << 20);
  sparse("host/big.txt", 17 << 20);
  // A 60-byte WAV whose data chunk claims 4 GB.
  std::string wav = "RIFF";
  auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff); };
  // The RIFF size leaves out its own eight-byte header: 60 - 8 = 52. This field is honest; only
  // the data chunk lies.
  le32(52);
  wav += "WAVEfmt ";
  le32(16);
  wav += std::string("\x01\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00", 16);
  wav += "data";
  // Claims 4294967280 bytes, while just 16 follow.
  le32(0xfffffff0u);
  wav += std::string(16, '\0');
  Put("Sounds/claims.wav", wav);

  struct Case {
    const char* name;
    // True when anything was loaded. It is called inside the child, so its memory use and log
    // lines are measured there.
    std::function<bool()> loads;
  };
  const std::vector<Case> cases = {
      {"picture over 64 MiB", [&] { return core::LoadImageFile(tmp.Path() / "Art/big.png") != nullptr; }},
      {"SVG over 64 MiB", [&] { return core::LoadImageFile(tmp.Path() / "Art/big.svg", 32, 32) != nullptr; }},
      {"sound over 64 MiB", [&] { return core::AudioClip::LoadFile(tmp.Path() / "Sounds/big.wav") != nullptr; }},
      {"WAV claiming 4 GB", [&] { return core::AudioClip::LoadFile(tmp.Path() / "Sounds/claims.wav") != nullptr; }},
      {"font over 128 MiB", [&] { return core::Font::FromFile(tmp.Path() / "Fonts/big.ttf") != nullptr; }},
      {"text over 16 MiB", [&] { return core::Resources::LoadText("host/big", {".txt"}).has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = fault::InFaultyFolder(tmp.Path(), fault::Folder::Writable, [] {}, [&] {
      std::string problems;
      // Opened before the first reading and the capture, so neither its memory nor its log output
      // counts against the load.
      core::Audio::Open();  // its own line, if any, is not the file's
      rusage before{}, after{};
      getrusage(RUSAGE_SELF, &before);
      core::LogCapture log;
      if (c.loads()) problems += "loaded\n";
      if (Complaints(log.Text()).size() != 1) problems += "expected one log line, got:\n" + log.Text();
      getrusage(RUSAGE_SELF, &after);
      // Reading a 65 MiB file whole into memory would push the peak past this limit.
      if ((after.ru_maxrss - before.ru_maxrss) / 1024 > 32) problems += "read or allocated it\n";
      return problems;
    });
    EXPECT_TRUE(r.ran) << r.problems;
    EXPECT_EQ(r.problems, "");
  }
}

// A scene that is missing or broken: the scene shown stays and frames go on.
TEST_F(AssetFault, MissingOrBrokenSceneKeepsTheCurrentOne) {
  Put("scenes/A.json", R"({"objects": [{"name": "Shown"}]})");
  Put("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"NoSuchType": {}}]}]})");
  core::SceneFiles::InstallProvider();
  // "Gone" is listed but has no file, and "Broken" has a file with an unknown component type. The
  // loop below adds two names that are not listed at all.
  core::Scenes::SetSceneList({"A", "Gone", "Broken"});
  core::Scenes::LoadScene("A");
  engine.Frame();
  ASSERT_NE(core::Scenes::Active().Find("Shown"), nullptr);

  for (const char* name : {"Gone", "Broken", "../A", ""}) {
    SCOPED_TRACE(name);
    core::LogCapture log;
    core::Scenes::LoadScene(name);
    // The frame gives a requested load its chance to replace the scene; checking before it would
    // prove little.
    engine.Frame();
    EXPECT_EQ(core::Scenes::Active().name, "A");
    EXPECT_NE(core::Scenes::Active().Find("Shown"), nullptr);
    // Accepts either form of naming the scene, in quotes or after a space and before a colon:
    // "Gone" or Gone:.
    EXPECT_TRUE(log.Contains(std::string("\"") + name + "\"") || log.Contains(std::string(" ") + name + ":"))
        << log.Text();
  }
  auto async = core::Scenes::LoadSceneAsync("Gone");
  engine.RunFrames(10);
  // A failed asynchronous load must still finish, or code waiting on it would never go on.
  EXPECT_TRUE(async->IsDone());
  EXPECT_NE(core::Scenes::Active().Find("Shown"), nullptr);

  core::LogCapture log;
  // The list has three scenes, so position 7 is past its end.
  core::Scenes::LoadScene(7);  // no such position
  engine.Frame();
  EXPECT_EQ(Complaints(log.Text()).size(), 1u) << log.Text();
  EXPECT_NE(core::Scenes::Active().Find("Shown"), nullptr);
  // The provider and checker are set for the whole process and TearDown leaves them alone, so they
  // are removed here before other tests run.
  core::Scenes::SetProvider(nullptr);
  core::Scenes::SetChecker(nullptr);
}

}  // namespace
