#pragma once
// Where the message receiver hands native advertisement messages: the
// in-game advertisement views (CanvasViews), one table per engine. A test may
// put its own functions in; an empty one logs that no view exists.
#include <functional>
#include <string_view>

namespace host {

enum class NativeAdResult { Shown, NoRecord, NoView };

struct NativeAdViews {
  // Read the JSON into a record and show it in the full or the icon view.
  std::function<NativeAdResult(std::string_view json)> showNative, showIcon;
  // Close a view without reporting; false when the view is missing.
  std::function<bool()> closeNative, closeIcon;
  // Show or hide the icon view; false when it is missing.
  std::function<bool(bool show)> setIconShow;
  // Take the mask view away; false when it is missing.
  std::function<bool()> hideMask;
};

NativeAdViews& NativeAdViewHooks();

}  // namespace host
