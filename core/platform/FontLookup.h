#pragma once
// Where the default font comes from: fontconfig on the desktop, the font
// packed into the page's data file on the web.
#include <string>

namespace core {

// A face with both Chinese and Latin letters: its file and its index in a
// collection. False when none is known.
bool FindSystemCjkFont(std::string& file, int& index);

}  // namespace core
