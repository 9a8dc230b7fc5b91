#pragma once
// A host the web page supplies in JavaScript (docs/web.md, "A host in the
// page"): the game's commands go to the page's host object one at a time,
// and its answers come back as lines of the line protocol (host/LineHost.h),
// read with the same checks and limits as a host program's lines.
#include <functional>
#include <memory>
#include <string_view>

#include "host/HostApp.h"

namespace host {

// The page's host when the page supplies one, else null (always null on the
// desktop). `quit` runs for the host's `quit` line.
std::unique_ptr<HostApp> PageHostFromPage(std::function<void()> quit);

// One line from the page's host; dropped (and told to the host) when it is
// longer than the line protocol allows or cannot be read.
void TakePageHostLine(std::string_view line);

}  // namespace host
