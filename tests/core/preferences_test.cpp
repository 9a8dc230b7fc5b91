/*
 * Runs the preferences store against real files in a fresh temporary folder for each test: round
 * trips, deletes, damaged and unreadable files, failed writes, and a process killed while saving.
 * The store is reached through static calls, and the fixture opens it on prefs.json before the
 * test body. Setting and deleting change memory, Save writes the file, and a second Open replaces
 * memory with what the file holds, which stands for a restart. A LogCapture is made before the
 * call whose messages are checked. The last test covers how the data folder is chosen from an
 * override and the environment.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/util/Json.h"
#include "core/util/Log.h"

namespace fs = std::filesystem;
using core::Preferences;

namespace {

// A path that cannot be read gives an empty text, not an error, so an empty result does not show
// that a file exists.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The view carries its length, so NUL bytes inside a test case are written too.
void WriteAll(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The paths are collected before they are returned, so callers can remove the files while looping
// over the result. A directory has no fixed order, so nothing may depend on which file comes
// first.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

// Gives the bit pattern for comparing floats, since == takes -0.0 and 0.0 as equal and a NaN as
// unequal to itself.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so tmpl holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ / "prefs.json";
    // No file is there yet: opening a missing file succeeds and starts an empty store.
    ASSERT_TRUE(Preferences::Open(file_));
  }
  void TearDown() override {
    std::error_code ec;
    // Some tests take write permission away from the folder, and without it the files inside could
    // not be removed. The error code keeps a failure here from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // As a member it is built before SetUp opens the store and outlives TearDown.
  core::Engine engine;  // the store lives in it
  fs::path dir_, file_;
};

TEST_F(PreferencesTest, ValuesRoundTripExactlyThroughTheFile) {
  const std::vector<int> ints = {0, -1, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const std::vector<float> floats = {0.1f, -0.0f, 1.0f / 3.0f, std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(), -1e-30f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  // The text with a NUL needs its length of 10 spelled out (3 + 1 + 6), or the string would end at
  // the NUL.
  const std::vector<std::string> texts = {
      "", "plain", "签到领好礼", "quote\" back\\slash\nnew line\ttab",
      std::string("nul\0inside", 10),
      "\xff\xfe not UTF-8",          // stray bytes
      "\xe4\xb8",                    // cut-off sequence
      "\xed\xa0\x80",                // encoded surrogate
      "\xc0\xaf",                    // overlong '/'
      "2024-12-17 08:30:00"};
  for (size_t i = 0; i < ints.size(); ++i) Preferences::SetInt("i" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) Preferences::SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < texts.size(); ++i) Preferences::SetString("s" + std::to_string(i), texts[i]);
  ASSERT_TRUE(Preferences::Save());

  core::Json parsed;
  std::string error;
  // JSON has no infinity or NaN and its texts must be valid Unicode, yet the file has to parse as
  // ordinary JSON with all of these values in it.
  ASSERT_TRUE(core::ParseJson(ReadAll(file_), parsed, &error)) << error;

  Preferences::SetInt("unsaved", 1);  // memory only until Save
  ASSERT_TRUE(Preferences::Open(file_));
  EXPECT_FALSE(Preferences::HasKey("unsaved"));
  // The fallbacks 42 and "x" are not among the stored values, so a lost key cannot pass as a kept
  // one.
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(Preferences::GetInt("i" + std::to_string(i), 42), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(Bits(Preferences::GetFloat("f" + std::to_string(i), 42.0f)), Bits(floats[i])) << i;
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Preferences::GetString("s" + std::to_string(i), "x"), texts[i]) << i;
}

TEST_F(PreferencesTest, EachKeyHoldsOneTypedValue) {
  EXPECT_EQ(Preferences::GetInt("missing", 5), 5);
  EXPECT_EQ(Preferences::GetString("missing", "d"), "d");
  EXPECT_FALSE(Preferences::HasKey("missing"));

  Preferences::SetInt("k", 3);
  EXPECT_TRUE(Preferences::HasKey("k"));
  EXPECT_EQ(Preferences::GetInt("k", 0), 3);
  // A getter of another type gives its fallback; the int 3 is not converted to 3.0 or "3".
  EXPECT_EQ(Preferences::GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(Preferences::GetString("k", "d"), "d");

  Preferences::SetString("k", "text");  // replaces value and type
  EXPECT_EQ(Preferences::GetInt("k", -1), -1);
  EXPECT_EQ(Preferences::GetString("k", ""), "text");

  core::LogCapture log;
  // The bad key is refused with a log line, and the Save below still succeeds, so one such key
  // does not block the others.
  Preferences::SetInt("bad\xff key", 1);
  EXPECT_FALSE(Preferences::HasKey("bad\xff key"));
  EXPECT_TRUE(log.Contains("not UTF-8"));
  EXPECT_TRUE(Preferences::Save());
}

TEST_F(PreferencesTest, DeletesLastAfterReopening) {
  Preferences::SetInt("a", 1);
  Preferences::SetFloat("b", 2.0f);
  Preferences::SetString("c", "3");
  ASSERT_TRUE(Preferences::Save());

  Preferences::DeleteKey("a");
  // Deleting a key that does not exist is allowed and does not disturb the save.
  Preferences::DeleteKey("never-there");
  ASSERT_TRUE(Preferences::Save());
  ASSERT_TRUE(Preferences::Open(file_));
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_EQ(Preferences::GetFloat("b", 0.0f), 2.0f);

  Preferences::DeleteAll();
  ASSERT_TRUE(Preferences::Save());
  ASSERT_TRUE(Preferences::Open(file_));
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_FALSE(Preferences::HasKey("c"));
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndDefaultsUsed) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first case gives its length, 13, because it starts with a NUL. Several cases hold a
  // readable ZoripCoins of 500, which must not be rescued from a file that is broken as a whole.
  const std::vector<Case> cases = {
      {"garbage", std::string("\x00\x9f\xff garbage \x01", 13)},
      {"truncated", R"({"version":1,"ints":{"ZoripCoins":500},"strin)"},
      {"empty", ""},
      {"array at top", R"([{"ints":{"ZoripCoins":500}}])"},
      {"nested past the depth cap", std::string(200, '[') + std::string(200, ']')},
      {"object nested past the depth cap", R"({"ints":{"ZoripCoins":500},"x":)" + std::string(150, '[') +
                                               std::string(150, ']') + "}"},
      // Larger than any real file could be (4 MiB): not even parsed.
      {"over the size cap", R"({"ints":{"ZoripCoins":500},"strings":{"pad":")" + std::string(4u << 20, 'x') + R"("}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The prefix also matches the copies set aside by the case before, and the count of exactly
    // one below depends on their removal.
    for (auto& p : FilesStartingWith(dir_, "prefs.json")) fs::remove(p);
    WriteAll(file_, c.bytes);

    core::LogCapture log;
    EXPECT_FALSE(Preferences::Open(file_));
    EXPECT_EQ(Preferences::GetInt("ZoripCoins", 7), 7);
    EXPECT_FALSE(Preferences::HasKey("ZoripCoins"));

    auto aside = FilesStartingWith(dir_, "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), c.bytes);  // the player's data is still there
    EXPECT_TRUE(log.Contains("warning: preferences file")) << log.Text();
    EXPECT_TRUE(log.Contains(aside[0].filename().string())) << log.Text();
    // The broken file was moved, not copied, so its name is free and the save below can write a
    // new file there.
    EXPECT_FALSE(fs::exists(file_));

    Preferences::SetInt("ZoripCoins", 1);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_TRUE(Preferences::Open(file_));
    EXPECT_EQ(Preferences::GetInt("ZoripCoins", 0), 1);
  }
}

// One value of the wrong type costs that key alone: every usable key is
// loaded, the file as it was is kept aside, and the store is saved anew.
TEST_F(PreferencesTest, AWrongValueDropsOnlyItsKey) {
  // Forms the end of an ints section; a case puts its bad entry in front of it or uses it alone.
  // These keys must survive in each case.
  const std::string good = R"("Brawns":7,"ZoripLevel":3)";
  const std::string texts = R"("strings":{"BrawnsTime":"2024-05-01T08:30:00.000+02:00"})";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> dropped;  // each named in one warning
  };
  // The numbers fail for different reasons: 1.5 is not whole, while 3e9 and 2^63-1 are whole but
  // above the int maximum of 2147483647. The short keys a and b are looked for with their quotes,
  // since a bare letter would match almost any log text.
  const std::vector<Case> cases = {
      {"a text for an int", R"({"ints":{"ZoripCoins":"abc",)" + good + "}," + texts + "}", {"ZoripCoins"}},
      {"a fraction for an int", R"({"ints":{"ZoripCoins":1.5,)" + good + "}," + texts + "}", {"ZoripCoins"}},
      {"1e308 for an int", R"({"ints":{"ZoripCoins":1e308,)" + good + "}," + texts + "}", {"ZoripCoins"}},
      {"2^63-1 for an int", R"({"ints":{"ZoripCoins":9223372036854775807,)" + good + "}," + texts + "}",
       {"ZoripCoins"}},
      {"3e9 for an int", R"({"ints":{"ZoripCoins":3000000000,)" + good + "}," + texts + "}", {"ZoripCoins"}},
      {"null, object and list for ints", R"({"ints":{"ZoripCoins":null,"a":{},"b":[1],)" + good + "}," + texts + "}",
       {"ZoripCoins", "\"a\"", "\"b\""}},
      {"a text for a float", R"({"ints":{)" + good + R"(},"floats":{"volume":"loud"},)" + texts + "}", {"volume"}},
      {"a float beyond float range", R"({"ints":{)" + good + R"(},"floats":{"volume":1e300},)" + texts + "}",
       {"volume"}},
      {"a number for a text", R"({"ints":{)" + good + R"(},"strings":{"BrawnsTime":"2024-05-01T08:30:00.000+02:00","SignInArr":5}})",
       {"SignInArr"}},
      {"a section that is a list", R"({"ints":{)" + good + R"(},"floats":[0.5],)" + texts + "}", {"floats"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& p : FilesStartingWith(dir_, "prefs.json")) fs::remove(p);
    WriteAll(file_, c.bytes);

    core::LogCapture log;
    // Unlike a file that is broken as a whole, this one opens successfully.
    EXPECT_TRUE(Preferences::Open(file_)) << log.Text();
    EXPECT_EQ(Preferences::GetInt("Brawns", -1), 7);
    EXPECT_EQ(Preferences::GetInt("ZoripLevel", -1), 3);
    EXPECT_EQ(Preferences::GetString("BrawnsTime"), "2024-05-01T08:30:00.000+02:00");
    EXPECT_FALSE(Preferences::HasKey("ZoripCoins"));
    EXPECT_FALSE(Preferences::HasKey("volume"));
    EXPECT_FALSE(Preferences::HasKey("SignInArr"));
    for (const auto& key : c.dropped) EXPECT_TRUE(log.Contains(key)) << log.Text();
    size_t warnings = 0;
    // Counts the warnings: each search starts one character past the last match, and the loop ends
    // when none is left. The count must equal the number of dropped entries, so no usable key was
    // left out as well.
    for (size_t at = 0; (at = log.Text().find("left out", at)) != std::string::npos; ++at) ++warnings;
    EXPECT_EQ(warnings, c.dropped.size()) << log.Text();
    EXPECT_FALSE(Preferences::TakeUnsavedNotice());

    // Kept aside as it was; the file itself now holds the usable keys only.
    auto aside = FilesStartingWith(dir_, "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), c.bytes);
    // A silent second Open shows that the saved file no longer holds the bad entry; no second copy
    // may be set aside either.
    core::LogCapture reread;
    ASSERT_TRUE(Preferences::Open(file_));
    EXPECT_EQ(reread.Text(), "");
    EXPECT_EQ(Preferences::GetInt("Brawns", -1), 7);
    EXPECT_EQ(Preferences::GetString("BrawnsTime"), "2024-05-01T08:30:00.000+02:00");
    EXPECT_EQ(FilesStartingWith(dir_, "prefs.json.corrupt-").size(), 1u);
  }
}

// A file that exists but cannot be read is not broken: it is left exactly as
// it is, never saved over, said once in the log however often the game
// saves, and the player is told once.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsLeftAloneAndNotSavedOver) {
  struct Case {
    const char* name;
    // A function, because the file must be prepared inside the loop, after the previous case has
    // been cleared away.
    std::function<fs::path()> make;  // the file to open
    const char* says;
  };
  const std::vector<Case> cases = {
      {"prefs.json is a folder",
       [&] {
         fs::create_directories(file_ / "inside");
         return file_;
       },
       "Is a directory"},
      {"the data folder is a file",
       [&] {
         WriteAll(dir_ / "data", "not a folder");
         return dir_ / "data" / "prefs.json";
       },
       "Not a directory"},
      {"no read permission",
       [&] {
         WriteAll(file_, R"({"ints":{"ZoripCoins":500}})");
         fs::permissions(file_, fs::perms::none);
         return file_;
       },
       "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // The last case may have left a file without permissions or a folder with content. The error
    // codes are ignored because on some rounds there is nothing to change or remove.
    fs::permissions(file_, fs::perms::owner_all, ec);
    fs::remove_all(file_, ec);
    fs::remove_all(dir_ / "data", ec);
    const fs::path file = c.make();
    if (std::string(c.name) == "no read permission" && std::ifstream(file).good()) {
      fs::permissions(file_, fs::perms::owner_all);
      continue;  // root reads anyway: nothing to check
    }
    const auto before = ReadAll(file);

    core::LogCapture log;
    EXPECT_FALSE(Preferences::Open(file));
    for (int i = 0; i < 5; ++i) {
      Preferences::SetInt("ZoripCoins", 100 + i);
      EXPECT_FALSE(Preferences::Save());
    }
    EXPECT_EQ(Preferences::GetInt("ZoripCoins"), 104);  // the game plays on in memory
    // When the first and the last match are at the same place, the error line was not repeated by
    // the five saves.
    EXPECT_EQ(log.Text().find("error: "), log.Text().rfind("error: ")) << "more than one line:\n" << log.Text();
    EXPECT_TRUE(log.Contains(c.says)) << log.Text();
    EXPECT_TRUE(log.Contains("progress will not be kept")) << log.Text();
    EXPECT_TRUE(Preferences::TakeUnsavedNotice());
    EXPECT_FALSE(Preferences::TakeUnsavedNotice());  // once
    // The file is not damaged, so it must not be moved aside either.
    EXPECT_TRUE(FilesStartingWith(dir_, "prefs.json.corrupt-").empty());
    EXPECT_EQ(ReadAll(file), before);
    fs::permissions(file_, fs::perms::owner_all, ec);
  }
}

// Both files are set aside moments apart, and the second must not replace the first. The listing
// order is not fixed, so the test checks only that the contents differ.
TEST_F(PreferencesTest, SecondCorruptFileGetsItsOwnName) {
  WriteAll(file_, "first");
  EXPECT_FALSE(Preferences::Open(file_));
  WriteAll(file_, "second");
  EXPECT_FALSE(Preferences::Open(file_));
  auto aside = FilesStartingWith(dir_, "prefs.json.corrupt-");
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(ReadAll(aside[0]), ReadAll(aside[1]));
}

TEST_F(PreferencesTest, FailedSaveInReadOnlyFolderKeepsTheOldFile) {
  Preferences::SetInt("ZoripCoins", 100);
  ASSERT_TRUE(Preferences::Save());
  const std::string before = ReadAll(file_);

  // Without write permission on the folder no file can be created or renamed in it, though the
  // existing one stays readable.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  {
    // Root can write here regardless of the permissions, and the save would then succeed, so the
    // test is skipped. TearDown still restores the folder.
    std::ofstream probe(dir_ / "probe");
    if (probe) GTEST_SKIP() << "folder permissions do not apply to this user (root?)";
  }
  Preferences::SetInt("ZoripCoins", 200);
  core::LogCapture log;
  EXPECT_FALSE(Preferences::Save());
  EXPECT_TRUE(log.Contains("preferences not saved")) << log.Text();
  EXPECT_EQ(ReadAll(file_), before);
  EXPECT_EQ(Preferences::GetInt("ZoripCoins", 0), 200);  // still in memory for a later try

  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_TRUE(Preferences::Save());  // still unsaved, so the retry writes it
  EXPECT_EQ(FilesStartingWith(dir_, "prefs.json.tmp").size(), 0u);
  ASSERT_TRUE(Preferences::Open(file_));
  EXPECT_EQ(Preferences::GetInt("ZoripCoins", 0), 200);

  // Unreadable and impossible to move aside: it must never be saved over.
  WriteAll(file_, "{broken");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  log.Clear();
  // Moving a file aside needs write permission on its folder, so here the broken file has to stay
  // where it is.
  EXPECT_FALSE(Preferences::Open(file_));
  EXPECT_TRUE(log.Contains("nor moved aside")) << log.Text();
  fs::permissions(dir_, fs::perms::owner_all);
  Preferences::SetInt("ZoripCoins", 300);
  // The folder is writable again by now, so the refusal comes from the failed Open, which the
  // store remembers.
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(ReadAll(file_), "{broken");
}

// A disk that fills up mid-write, by way of a file size limit (works as root).
TEST_F(PreferencesTest, FailedWriteKeepsTheOldFile) {
  Preferences::SetString("SignInArr", "old");
  ASSERT_TRUE(Preferences::Save());
  const std::string before = ReadAll(file_);

  rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again without privileges. The 64 KiB text
  // below is far beyond 4096 bytes, so the write fails partway.
  small.rlim_cur = 4096;
  // Going over the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
  // the write call reports an error instead.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Preferences::SetString("SignInArr", std::string(64 * 1024, 'x'));
  core::LogCapture log;
  const bool saved = Preferences::Save();
  // Restored before the checks, so that the limit cannot affect anything the test itself writes,
  // such as its output.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.Contains("preferences not saved")) << log.Text();
  EXPECT_EQ(ReadAll(file_), before);
  EXPECT_EQ(FilesStartingWith(dir_, "prefs.json.tmp").size(), 0u);
}

// Generation n holds "gen" = n, KeyCount(n) int keys all equal to n, and a
// text of Pad(n) bytes, so a torn or mixed file cannot pass as whole.
int KeyCount(int gen) { return 5 + gen % 97; }
// Runs from 0 to 49 * 211 = 10339 bytes and drops back to 0 every 50 generations, while KeyCount
// runs from 5 to 101. Files therefore shrink as well as grow, and a leftover tail of a longer one
// would show.
size_t PadSize(int gen) { return static_cast<size_t>(gen % 50) * 211; }

// Body of the child process. It continues from the generation found in the file, so the numbers
// keep rising over the rounds, and it saves without a pause so that a kill is likely to land
// inside a save.
[[noreturn]] void SaveForever(const fs::path& file) {
  // Has the kernel kill the child if the test process dies first; the ten second limit below is a
  // second stop.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  core::Log::SetLevel(core::LogLevel::Off);
  Preferences::Open(file);
  int gen = Preferences::GetInt("gen", -1);
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < stop) {
    ++gen;
    // The next generation can have fewer keys: 96 has 101 of them and 97 has only 5. Without this,
    // old keys would remain and look like a mixed file.
    Preferences::DeleteAll();
    Preferences::SetInt("gen", gen);
    for (int k = 0; k < KeyCount(gen); ++k) Preferences::SetInt("k" + std::to_string(k), gen);
    Preferences::SetString("pad", std::string(PadSize(gen), static_cast<char>('a' + gen % 26)));
    Preferences::Save();
  }
  // Leaves without running the exit handlers or flushing the output buffers copied from the
  // parent.
  _exit(0);
}

TEST_F(PreferencesTest, KilledWhileSavingLeavesOneWholeGeneration) {
  // The fixed seed repeats the delays, but where in a save the kill lands still depends on timing.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayUs(200, 15000);
  int lastGen = -1;
  for (int round = 0; round < 50; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Does not return, so the child never runs the rest of this loop.
    if (child == 0) SaveForever(file_);
    // Between 0.2 and 15 ms, so a kill can come before the first save as well as during a later
    // one.
    usleep(static_cast<useconds_t>(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the file is examined, or it could still be changing it.
    ASSERT_EQ(waitpid(child, &status, 0), child);

    // A missing file is fine only until a generation has been seen; after that, each save must
    // leave either the old file or the new one.
    if (!fs::exists(file_)) {
      ASSERT_EQ(lastGen, -1) << "the file vanished in round " << round;
      continue;
    }
    core::LogCapture log;
    ASSERT_TRUE(Preferences::Open(file_)) << "round " << round << ": " << log.Text();
    const int gen = Preferences::GetInt("gen", -1);
    // Equal is allowed, because the child may be killed before it finishes a save.
    ASSERT_GE(gen, lastGen) << "round " << round;
    for (int k = 0; k < KeyCount(gen); ++k)
      ASSERT_EQ(Preferences::GetInt("k" + std::to_string(k), -1), gen) << "round " << round << " key " << k;
    // The first key beyond this generation's count must be absent, or keys of a larger generation
    // were mixed in.
    EXPECT_FALSE(Preferences::HasKey("k" + std::to_string(KeyCount(gen))));
    ASSERT_EQ(Preferences::GetString("pad", "?").size(), PadSize(gen));
    lastGen = gen;
  }
  EXPECT_GT(lastGen, 0) << "the child never got a save done";
  EXPECT_TRUE(FilesStartingWith(dir_, "prefs.json.corrupt-").empty());
  EXPECT_TRUE(FilesStartingWith(dir_, "prefs.json.tmp").empty());  // leftovers of killed saves go on open
}

TEST(DataFolderTest, OverrideThenXdgThenHome) {
  core::Engine engine;
  std::string tmpl = (fs::temp_directory_path() / "datafolder-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path root = tmpl;
  // Copies the value, since a later setenv may invalidate the pointer from getenv. The optional
  // keeps an unset variable apart from an empty one.
  auto saved = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto home = saved("HOME"), xdg = saved("XDG_DATA_HOME");

  core::DataFolder::SetOverride(root / "given" / "data");
  EXPECT_EQ(core::DataFolder::Path(), root / "given" / "data");
  EXPECT_TRUE(fs::is_directory(root / "given" / "data"));
  // An empty path removes the override, which would otherwise win over the variables set below.
  core::DataFolder::SetOverride({});

  setenv("HOME", (root / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
  EXPECT_EQ(core::DataFolder::Path(), root / "xdg" / "makeover");
  // A relative XDG_DATA_HOME is passed over, and the path falls back to .local/share under HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(core::DataFolder::Path(), root / "home" / ".local" / "share" / "makeover");
  EXPECT_TRUE(fs::is_directory(root / "home" / ".local" / "share" / "makeover"));

  auto restore = [](const char* name, const std::optional<std::string>& v) {
    // A variable that was not set before is unset again, not left as an empty text.
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  };
  restore("HOME", home);
  restore("XDG_DATA_HOME", xdg);
  fs::remove_all(root);
}

}  // namespace
