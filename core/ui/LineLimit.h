#pragma once
// Keeps the Text on the same object within a number of lines: a longer text
// (one that others set, such as a title from a message) is cut at a
// character and ends with an ellipsis. The whole text is kept, so a wider
// rectangle shows more of it again. The text must wrap.
//
//   {"Text": {...}}, {"LineLimit": {"maxLines": 2}}
#include <string>

#include "core/scene/Component.h"

namespace core {

class Text;

class LineLimit : public Component {
 public:
  static void Describe(TypeBuilder<LineLimit>& t);
  int maxLines = 1;

  void LateUpdate() override;

  // The longest start of `full` that, followed by "…", fits `maxLines`
  // lines of `text` (its font and size at `scale` screen pixels a unit, its
  // width); `full` itself when it fits.
  static std::string Fit(const Text& text, const std::string& full, int maxLines, float scale = 1);

 private:
  std::string full_, shown_;
  float width_ = -1, scale_ = -1;
};

}  // namespace core
