// The cross-promotion settings: the settings file downloaded from the
// maker's server (package ids, one a line) and the server address setting.
// Only plain package names come out of a file; an address is either refused
// or a plain http(s) address that paths can be appended to.
// fuzz-libs: maker host core
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Engine.h"
#include "core/net/Http.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "maker/CustomCrossPromo.h"

using VelmCrossPromoSystem::CustomCrossPromo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  [[maybe_unused]] static core::Engine* engine = new core::Engine();  // the store, data folder and sound live in it
  fuzz::QuietLog();
  core::DataFolder::SetOverride(fuzz::ScratchDir() / "data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  size_t lines = 1;
  for (char c : text) lines += c == '\n' || c == '\r';
  auto packages = CustomCrossPromo::ParseSettings(text);
  FUZZ_CHECK(packages.size() <= lines, "at most one package a line");
  for (const std::string& p : packages) {
    FUZZ_CHECK(CustomCrossPromo::IsPackageName(p), "only package names are kept");
    FUZZ_CHECK(p.find_first_of("\r\n/?#%&=\\ ") == std::string::npos, "a kept name is safe in a path");
  }

  // The same text as the address, from the option and from the preference.
  for (int from = 0; from < 2; ++from) {
    if (from == 0) {
      CustomCrossPromo::SetServerAddress(std::string(text));
    } else {
      CustomCrossPromo::SetServerAddress("");
      core::Preferences::SetString(CustomCrossPromo::kServerPreference, text);
    }
    std::string base = CustomCrossPromo::ServerAddress();
    if (base.empty()) continue;
    FUZZ_CHECK(core::Http::AcceptableUrl(base), "the address is fetchable");
    FUZZ_CHECK(base.back() != '/', "no trailing slash");
    FUZZ_CHECK(base.find_first_of("?#") == std::string::npos, "appended paths cannot be swallowed");
    FUZZ_CHECK(core::Http::AcceptableUrl(base + "/Dulcetria/CrossPromotion/Android"), "paths append cleanly");
  }
  CustomCrossPromo::SetServerAddress("");
  core::Preferences::DeleteKey(CustomCrossPromo::kServerPreference);
  return 0;
}
