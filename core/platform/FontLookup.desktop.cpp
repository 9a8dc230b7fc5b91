/*
 * Goes through a list of font families in order of preference, asks fontconfig for the nearest
 * installed face, and accepts the first one whose character set covers both scripts.
 */
#include "core/platform/FontLookup.h"

#include <fontconfig/fontconfig.h>

namespace core {

// Asks fontconfig for a face that has both Chinese and Latin letters.
bool FindSystemCjkFont(std::string& file, int& index) {
  if (!FcInit()) return false;
  static constexpr const char* kFamilies[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
                                              "Droid Sans Fallback", "sans-serif"};
  for (const char* family : kFamilies) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pat) continue;
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) continue;
    FcChar8* path = nullptr;
    FcCharSet* chars = nullptr;
    int idx = 0;
    // FcFontMatch offers a substitute when the family is missing, so the match proves nothing
    // about its letters; one Chinese and one Latin character are looked up instead.
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
              FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
              FcCharSetHasChar(chars, 0x7B7E) && FcCharSetHasChar(chars, 'A');  // 签, A
    if (ok) {
      FcPatternGetInteger(match, FC_INDEX, 0, &idx);
      // The path belongs to the match, so it is copied before the match is destroyed.
      file = reinterpret_cast<const char*>(path);
      index = idx;
    }
    FcPatternDestroy(match);
    if (ok) return true;
  }
  return false;
}

}  // namespace core
