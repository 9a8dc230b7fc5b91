#pragma once
// The current language as the host bridge sees it. The game's language
// manager keeps the value and installs a reader here; until it does, the
// language reads as English (0), as the manager's own starting value.
#include <functional>

namespace host {

// 1 is Chinese; every other value reads as English.
void SetLanguageReader(std::function<int()> reader);
int CurrentLanguage();
inline bool IsChinese() { return CurrentLanguage() == 1; }

}  // namespace host
