#pragma once
// Hands an address that Device::OpenURL has already checked to whatever shows
// it: the desktop's opener program, or a new browser tab on the web.
#include <string>

namespace core {

bool OpenInBrowser(const std::string& url);

}  // namespace core
