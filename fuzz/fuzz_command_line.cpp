// The command line and the environment the program reads: any words after
// the program's name, and any values of the language variables, HOME and
// XDG_DATA_HOME. Parsing gives an error text or options inside their ranges;
// the system language is a language code; the data folder is a folder named for the game.
// Input: words separated by NUL bytes; the first four are the values of
// LANGUAGE, LANG, HOME and XDG_DATA_HOME (an empty word leaves it unset),
// the rest the command line.
// fuzz-libs: core app
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Options.h"
#include "core/platform/Device.h"
#include "core/store/DataFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  [[maybe_unused]] static core::Engine* engine = new core::Engine();  // the language and data folder overrides live in it
  fuzz::QuietLog();
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) words.emplace_back();
    else words.back() += static_cast<char>(data[i]);
  }
  const char* vars[] = {"LANGUAGE", "LANG", "HOME", "XDG_DATA_HOME"};
  for (size_t v = 0; v < 4; ++v) {
    if (v < words.size() && !words[v].empty()) setenv(vars[v], words[v].c_str(), 1);
    else unsetenv(vars[v]);
  }
  std::vector<const char*> argv = {"makeover"};
  for (size_t i = 4; i < words.size(); ++i) argv.push_back(words[i].c_str());

  app::Options o;
  auto problem = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
  if (problem) {
    FUZZ_CHECK(!problem->empty(), "an error says something");
  } else {
    FUZZ_CHECK(o.width >= 16 && o.width <= 8192 && o.height >= 16 && o.height <= 8192, "screen size in range");
    FUZZ_CHECK(o.language.empty() || o.language == "zh" || o.language == "en", "a known language");
    FUZZ_CHECK(o.frames >= -1, "frames in range");
    FUZZ_CHECK(o.consent.empty() || o.consent == "yes" || o.consent == "no", "a consent answer is yes or no");
    FUZZ_CHECK(o.promoServer.empty() || o.promoServer.rfind("http://", 0) == 0 ||
                   o.promoServer.rfind("https://", 0) == 0,
               "promotion server is http(s)");
  }

  // A two- or three-letter code (the game speaks Chinese for "zh", else English).
  const std::string lang = core::Device::SystemLanguage();
  bool code = lang.size() >= 2 && lang.size() <= 3;
  for (char c : lang) code = code && c >= 'a' && c <= 'z';
  FUZZ_CHECK(code, "the system language is a language code");
  const std::filesystem::path folder = core::DataFolder::Resolve();
  FUZZ_CHECK(!folder.empty(), "a data folder");
  const std::string name = folder.filename().string();
  FUZZ_CHECK(name == "makeover" || name == ".makeover", "the data folder is named for the game");
  return 0;
}
