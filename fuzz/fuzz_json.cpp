// The JSON helpers and the record mapper every outside JSON text goes
// through (advertisement records, settings files, sign-in records). Parsing
// never throws; a record read from any text writes out and reads back the
// same; the key readers give a value or the default.
// fuzz-dict: json.dict
// fuzz-libs: core
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/util/Json.h"

namespace fuzzrec {

struct Item {
  std::string adId;
  std::vector<std::string> imgUrlList;
  int creativeType = 0;
  int8_t small = 0;
  uint16_t port = 0;
  bool shown = false;
};
MAKEOVER_JSON_RECORD(Item, JsonField("adId", &Item::adId), JsonField("imgUrlList", &Item::imgUrlList),
                     JsonField("creativeType", &Item::creativeType), JsonField("small", &Item::small),
                     JsonField("port", &Item::port), JsonField("shown", &Item::shown));

struct Config {
  bool isTest = false;
  float scale = 1.0f;
  double when = 0;
  int64_t big = 0;
  uint64_t huge = 0;
};
MAKEOVER_JSON_RECORD(Config, JsonField("isTest", &Config::isTest), JsonField("scale", &Config::scale),
                     JsonField("when", &Config::when), JsonField("big", &Config::big),
                     JsonField("huge", &Config::huge));

struct Root {
  int code = 0;
  std::vector<Item> adList;
  Config config;
  std::vector<std::vector<int>> grid;
  std::string msg;
};
MAKEOVER_JSON_RECORD(Root, JsonField("code", &Root::code), JsonField("adList", &Root::adList),
                     JsonField("config", &Root::config), JsonField("grid", &Root::grid),
                     JsonField("msg", &Root::msg));

}  // namespace fuzzrec

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  core::Json j;
  std::string error;
  if (!core::ParseJson(text, j, &error)) {
    FUZZ_CHECK(!error.empty(), "a parse failure says why");
    return 0;
  }

  // What we write we read back as the same value.
  const std::string dumped = core::DumpJson(j);
  core::Json again;
  FUZZ_CHECK(core::ParseJson(dumped, again), "dumped JSON parses");
  FUZZ_CHECK(again == j, "dumped JSON reads back equal");
  (void)core::DumpJson(j, 2);

  for (const char* key : {"code", "msg", "config", "adList", "when"}) {
    (void)core::JsonInt(j, key, -1);
    (void)core::JsonInt64(j, key, -1);
    (void)core::JsonFloat(j, key, -1);
    (void)core::JsonDouble(j, key, -1);
    (void)core::JsonBool(j, key, true);
    (void)core::JsonString(j, key, "?");
  }

  fuzzrec::Root r;
  error.clear();
  bool whole = core::FromJson(j, r, &error);
  FUZZ_CHECK(whole || !error.empty(), "a stopped read says where");
  // Whatever was read, complete or not, survives a round trip.
  const std::string written = core::ToJsonText(r);
  fuzzrec::Root back;
  FUZZ_CHECK(core::FromJsonText(written, back, &error), "our own record text reads back");
  FUZZ_CHECK(core::ToJsonText(back) == written, "record round trip is exact");
  return 0;
}
