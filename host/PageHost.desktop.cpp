#include "host/PageHost.h"

namespace host {

// A desktop program has no page around it.
std::unique_ptr<HostApp> PageHostFromPage(std::function<void()>) { return nullptr; }

void TakePageHostLine(std::string_view) {}

}  // namespace host
