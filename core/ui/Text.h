#pragma once
// A UTF-8 text in a layout rectangle. The laid-out text is cached and laid
// out again only when something that shapes it changes.
#include <memory>
#include <string>

#include "core/render/Font.h"
#include "core/ui/Graphic.h"

namespace core {

class Text : public Graphic {
 public:
  static void Describe(TypeBuilder<Text>& t);
  Text();

  std::string text;
  std::shared_ptr<Font> font;  // none: the default Chinese + English font
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at the rectangle's width
  float lineSpacing = 1;
  // Best fit: the text is drawn at the largest size from fontSize down to
  // minFontSize at which it fits its rectangle (a counter that grows to
  // seven digits, a label longer in one language).
  bool bestFit = false;
  int minFontSize = 10;

  void SetText(std::string t) { text = std::move(t); }
  const std::string& GetText() const { return text; }

  // Size the text needs in the rectangle's units (width without wrapping).
  float PreferredWidth() const;
  float PreferredHeight() const;

  void Populate(GraphicDraw& draw) override;

  // The size the text is drawn at: fontSize, or with bestFit the size that
  // fits (minFontSize when even that does not).
  int FittedFontSize() const;
  // The text, at the size it is drawn, fits its rectangle.
  bool Fits() const;

  // How many times the text was laid out (for tests and benchmarks).
  int LayoutCount() const { return layouts_; }

 private:
  struct CacheKey {
    std::string text;
    const Font* font = nullptr;
    int pixelSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float wrapWidth = 0;
    float lineSpacing = 1;
  };
  const Font* ResolvedFont() const;
  bool FitsAt(int size) const;
  const TextBlock& Laid(const CacheKey& key);

  // The last fit, kept while nothing that shapes it changes.
  struct FitKey {
    std::string text;
    const Font* font = nullptr;
    int fontSize = 0, minFontSize = 0;
    float width = 0, height = 0, lineSpacing = 1;
    bool wrap = true;
    bool operator==(const FitKey&) const = default;
  };
  mutable FitKey fitKey_;
  mutable int fitted_ = -1;

  CacheKey key_;
  TextBlock block_;
  bool hasBlock_ = false;
  int layouts_ = 0;
  mutable std::shared_ptr<Font> defaultFont_;
};

}  // namespace core
