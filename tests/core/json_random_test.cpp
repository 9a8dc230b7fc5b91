/*
 * Checks how C++ records turn into JSON and back, how single JSON values are read with a fallback,
 * and how seeded random numbers behave. Small record types list their fields for the mapper, and
 * the record tests send them through ToJsonText, FromJsonText, ToJson and FromJson, then look at
 * the values, the exact text or the start of the error. The random tests build a core::Engine,
 * then seed, then draw, so their results repeat from run to run. The last test holds the parser to
 * its nesting limit.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/util/Json.h"
#include "core/Engine.h"
#include "core/util/Random.h"

namespace {

using core::Json;

// Shaped like the records the game maps: a list of dated days inside a
// one-field wrapper, and a nested message with lists of records and texts.
struct Day {
  std::string dateVal;
  bool sign = false;
};
// Pairs each JSON key with a member. The order given here is the order in which ToJsonText writes
// the keys.
MAKEOVER_JSON_RECORD(Day, JsonField("dateVal", &Day::dateVal), JsonField("sign", &Day::sign));

template <class T>
struct Wrapper {
  std::vector<T> target;
};
// As a template, this one overload lists the fields for Wrapper of any T. std::type_identity hands
// over the type alone, so no Wrapper object is needed to ask for them.
template <class T>
auto MakeoverJsonFields(std::type_identity<Wrapper<T>>) {
  return std::tuple{core::JsonField("target", &Wrapper<T>::target)};
}

struct Item {
  std::string adId;
  std::vector<std::string> imgUrlList;
  int creativeType = 0;
};
MAKEOVER_JSON_RECORD(Item, JsonField("adId", &Item::adId), JsonField("imgUrlList", &Item::imgUrlList),
                     JsonField("creativeType", &Item::creativeType));

struct Config {
  bool isTest = false;
  int closeBtnWidth = 0;
};
MAKEOVER_JSON_RECORD(Config, JsonField("isTest", &Config::isTest),
                     JsonField("closeBtnWidth", &Config::closeBtnWidth));

// Code, scale, ratio and note start at values other than zero or empty, so a test can tell a field
// left alone from one that was cleared.
struct Message {
  int code = -1;
  std::vector<Item> adList;
  Config config;
  float scale = 1.0f;
  double ratio = 0.5;
  std::vector<bool> flags;
  std::string note = "default";
};
MAKEOVER_JSON_RECORD(Message, JsonField("code", &Message::code), JsonField("adList", &Message::adList),
                     JsonField("config", &Message::config), JsonField("scale", &Message::scale),
                     JsonField("ratio", &Message::ratio), JsonField("flags", &Message::flags),
                     JsonField("note", &Message::note));

// Listed against alphabetical order on purpose.
struct Ordered {
  int zeta = 1;
  int alpha = 2;
};
MAKEOVER_JSON_RECORD(Ordered, JsonField("zeta", &Ordered::zeta), JsonField("alpha", &Ordered::alpha));

TEST(JsonRecordTest, RoundTripsNestedRecordsAndLists) {
  Message m;
  m.code = 200;
  // Includes the empty forms: an empty text inside a list, and a record whose own list is empty.
  m.adList = {{"ad-1", {"http://a/1.png", ""}, 7}, {"ad-2", {}, 105}};
  m.config = {true, 64};
  // Neither 0.1f nor 1.0 / 3.0 is exact in binary, so the exact comparisons below need enough
  // digits in the text to restore the same bits.
  m.scale = 0.1f;
  m.ratio = 1.0 / 3.0;
  m.flags = {true, false, true};
  m.note = "中文 \"quoted\"";

  Message back;
  std::string error;
  ASSERT_TRUE(core::FromJsonText(core::ToJsonText(m), back, &error)) << error;
  EXPECT_EQ(back.code, 200);
  // Asserted, not just expected, because the lines below index into the list.
  ASSERT_EQ(back.adList.size(), 2u);
  EXPECT_EQ(back.adList[0].adId, "ad-1");
  EXPECT_EQ(back.adList[0].imgUrlList, (std::vector<std::string>{"http://a/1.png", ""}));
  EXPECT_EQ(back.adList[1].creativeType, 105);
  EXPECT_TRUE(back.config.isTest);
  EXPECT_EQ(back.config.closeBtnWidth, 64);
  EXPECT_EQ(back.scale, 0.1f);
  EXPECT_EQ(back.ratio, 1.0 / 3.0);
  EXPECT_EQ(back.flags, m.flags);
  EXPECT_EQ(back.note, m.note);

  // The second route goes through a Json value. Message has no operator==, so the written texts
  // are compared instead.
  Message viaJson;
  ASSERT_TRUE(core::FromJson(core::ToJson(m), viaJson, &error)) << error;
  EXPECT_EQ(core::ToJsonText(viaJson), core::ToJsonText(m));
}

TEST(JsonRecordTest, TextIsCompactInFieldOrder) {
  Wrapper<Day> week{{{"2024-12-17", false}, {"2024-12-18", true}}};
  EXPECT_EQ(core::ToJsonText(week),
            R"({"target":[{"dateVal":"2024-12-17","sign":false},{"dateVal":"2024-12-18","sign":true}]})");
  EXPECT_EQ(core::ToJsonText(Ordered{}), R"({"zeta":1,"alpha":2})");
  // A Json object sorts its keys, so dump() puts alpha first; only the direct text keeps the
  // listed order.
  EXPECT_EQ(core::ToJson(Ordered{}).dump(), R"({"alpha":2,"zeta":1})");

  // Bytes that are not UTF-8 never make writing throw.
  Day odd{"bad \xff byte", false};
  // The stray byte 0xff becomes U+FFFD, which is ef bf bd in UTF-8, and the text around it stays.
  EXPECT_EQ(core::ToJsonText(odd), "{\"dateVal\":\"bad \xef\xbf\xbd byte\",\"sign\":false}");
}

TEST(JsonRecordTest, MissingKeysAndNullsKeepFieldValues) {
  Message m;
  std::string error;
  // A null counts as a missing key, an empty object leaves the nested fields alone, and an unknown
  // key is skipped without an error.
  ASSERT_TRUE(core::FromJsonText(R"({"code":200,"note":null,"config":{},"unknown":[1,2]})", m, &error)) << error;
  EXPECT_EQ(m.code, 200);
  EXPECT_EQ(m.note, "default");
  EXPECT_EQ(m.scale, 1.0f);
  EXPECT_FALSE(m.config.isTest);
  EXPECT_TRUE(m.adList.empty());

  // Whole-valued numbers fit integer fields; integers fit float fields.
  ASSERT_TRUE(core::FromJsonText(R"({"code":201.0,"scale":2})", m, &error)) << error;
  EXPECT_EQ(m.code, 201);
  EXPECT_EQ(m.scale, 2.0f);
}

TEST(JsonRecordTest, WrongTypeStopsAtThatKey) {
  struct Case {
    const char* text;
    const char* errorStart;
  };
  // An error starts with the path to the bad value, list positions counted from 0: the 3 in the
  // second item's second text is adList[1].imgUrlList[1]. A wrong top level or a parse error has
  // no path. 3000000000 is above the int maximum 2147483647, and 1e300 is above the float maximum
  // of about 3.4e38.
  const std::vector<Case> cases = {
      {R"({"code":"200","note":"after"})", "code: expected a whole number, got string"},
      {R"({"code":2.5,"note":"after"})", "code: expected a whole number"},
      {R"({"code":3000000000,"note":"after"})", "code: number out of range"},
      {R"({"code":1,"config":{"isTest":1},"note":"after"})", "config.isTest: expected true or false"},
      {R"({"code":1,"adList":[{"adId":"a"},{"imgUrlList":["x",3]}],"note":"after"})",
       "adList[1].imgUrlList[1]: expected a text"},
      {R"({"code":1,"adList":{},"note":"after"})", "adList: expected a list, got object"},
      {R"({"code":1,"scale":1e300,"note":"after"})", "scale: number out of range"},
      {R"([{"code":1}])", "expected an object, got array"},
      {R"({"code":1,)", "[json.exception.parse_error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Message m;
    m.adList = {{"kept", {}, 0}};
    std::string error;
    EXPECT_FALSE(core::FromJsonText(c.text, m, &error));
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // check.
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    EXPECT_EQ(m.note, "default");  // keys after the bad one are not read
    ASSERT_EQ(m.adList.size(), 1u);  // a list is replaced only when it reads whole
    EXPECT_EQ(m.adList[0].adId, "kept");
  }
  // Keys before the bad one are read.
  Message m;
  EXPECT_FALSE(core::FromJsonText(R"({"code":5,"config":{"isTest":"yes"}})", m));
  EXPECT_EQ(m.code, 5);
}

TEST(JsonHelpersTest, TypedReadsNeverThrow) {
  Json j;
  ASSERT_TRUE(core::ParseJson(R"({"i":3,"big":5000000000,"f":1.5,"s":"text","b":true,"n":null,"w":3.0})", j));
  EXPECT_EQ(core::JsonInt(j, "i", -1), 3);
  EXPECT_EQ(core::JsonInt(j, "w", -1), 3);
  // A fraction is not cut down to 1, and 5000000000 does not wrap into 32 bits: both give the
  // fallback, while JsonInt64 can hold the large one.
  EXPECT_EQ(core::JsonInt(j, "f", -1), -1);
  EXPECT_EQ(core::JsonInt(j, "big", -1), -1);
  EXPECT_EQ(core::JsonInt64(j, "big", -1), 5000000000);
  EXPECT_EQ(core::JsonInt(j, "s", -1), -1);
  EXPECT_EQ(core::JsonInt(j, "missing", -1), -1);
  EXPECT_EQ(core::JsonFloat(j, "f", 0), 1.5f);
  EXPECT_EQ(core::JsonDouble(j, "i", 0), 3.0);
  EXPECT_EQ(core::JsonString(j, "s", "d"), "text");
  EXPECT_EQ(core::JsonString(j, "i", "d"), "d");
  EXPECT_EQ(core::JsonString(j, "n", "d"), "d");
  EXPECT_TRUE(core::JsonBool(j, "b", false));
  EXPECT_FALSE(core::JsonBool(j, "i", false));
  EXPECT_EQ(core::JsonFind(j, "missing"), nullptr);

  // "0" is a key, not a position, so a list has no match for it and its first element is not
  // returned.
  const Json notObject = Json::array({1, 2});
  EXPECT_EQ(core::JsonInt(notObject, "0", 9), 9);
  EXPECT_EQ(core::JsonFind(notObject, "0"), nullptr);

  // A failed parse must leave the target value as it was.
  Json kept = Json{{"old", 1}};
  std::string error;
  EXPECT_FALSE(core::ParseJson("{\"a\": \"\xff\"}", kept, &error));  // not UTF-8
  EXPECT_FALSE(core::ParseJson("", kept, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(kept, (Json{{"old", 1}}));
}

TEST(RandomTest, EqualSeedsGiveEqualSequences) {
  core::Engine engine;
  // Mixes the three kinds of draw, so one that used up a varying amount of the sequence would
  // shift everything after it.
  auto draw = [](uint64_t seed) {
    core::Random::Seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
      out.push_back(core::Random::Range(0, 1000));
      out.push_back(core::Random::Range(0.5f, 2.0f));
      out.push_back(core::Random::Value());
    }
    return out;
  };
  // The three are initialised left to right, so 43 is the last seed set when CurrentSeed is
  // checked.
  const auto a = draw(42), b = draw(42), c = draw(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(core::Random::CurrentSeed(), 43u);

  // Pinned so that a --seed run replays the same game after any rebuild.
  core::Random::Seed(7);
  std::vector<int> first;
  for (int i = 0; i < 8; ++i) first.push_back(core::Random::Range(0, 100));
  EXPECT_EQ(first, (std::vector<int>{15, 50, 78, 46, 21, 28, 9, 18}));
}

TEST(RandomTest, IntRangesAreHalfOpen) {
  core::Engine engine;
  core::Random::Seed(1);
  struct Case {
    int lo, hi;
  };
  // The widest row has 7 values, so 2000 draws leave practically no chance of missing one.
  for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{1, 8}, Case{INT_MAX - 2, INT_MAX}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = core::Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo)) << c.lo << ".." << c.hi;
  }
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 4294967295, which does not fit in an int.
    const int v = core::Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  // An empty or reversed int range gives its first bound; reversed float bounds are accepted as a
  // range.
  EXPECT_EQ(core::Random::Range(5, 5), 5);
  EXPECT_EQ(core::Random::Range(5, 3), 5);
}

TEST(RandomTest, FloatRangesAreClosed) {
  core::Engine engine;
  core::Random::Seed(2);
  for (int i = 0; i < 5000; ++i) {
    const float v = core::Random::Range(0.5f, 2.0f);
    ASSERT_GE(v, 0.5f);
    ASSERT_LE(v, 2.0f);
    const float u = core::Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    const float back = core::Random::Range(2.0f, 1.0f);  // either order
    ASSERT_GE(back, 1.0f);
    ASSERT_LE(back, 2.0f);
    // The distance between these bounds overflows to infinity in float arithmetic, yet the result
    // has to be finite.
    const float wide = core::Random::Range(-FLT_MAX, FLT_MAX);
    ASSERT_TRUE(std::isfinite(wide));
  }
  EXPECT_EQ(core::Random::Range(1.25f, 1.25f), 1.25f);
  // With a bound that is not finite, these three calls give back the first argument: NaN, 1 and 0.
  EXPECT_TRUE(std::isnan(core::Random::Range(NAN, 1.0f)));
  EXPECT_EQ(core::Random::Range(1.0f, NAN), 1.0f);
  EXPECT_EQ(core::Random::Range(0.0f, INFINITY), 0.0f);
}

}  // namespace

// Outside JSON nested without end is refused before it is parsed: 50 MB of
// "[" would otherwise take gigabytes. Our own files nest about 20 deep.
TEST(JsonDepth, DeepNestingIsRefusedAndOrdinaryDepthReads) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  core::Json out;
  std::string error;
  // The limit itself is still allowed; one level more is refused.
  EXPECT_TRUE(core::ParseJson(nested(core::kMaxJsonDepth), out, &error)) << error;
  EXPECT_FALSE(core::ParseJson(nested(core::kMaxJsonDepth + 1), out, &error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  EXPECT_FALSE(core::ParseJson(std::string(50u << 20, '['), out, &error));
  // Brackets inside texts are only text.
  const std::string quoted = "{\"a\":\"" + std::string(1000, '[') + "\\\"[\"}";
  // The escaped quote must not end the text for the depth count, or the bracket after it would
  // count as nesting. The length is 1000 brackets, one quote and one bracket: 1002.
  EXPECT_TRUE(core::ParseJson(quoted, out, &error)) << error;
  EXPECT_EQ(out["a"].get<std::string>().size(), 1002u);
}
