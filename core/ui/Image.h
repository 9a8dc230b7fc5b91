#pragma once
// A picture in a layout rectangle: plain, aspect-kept, or partly filled
// (progress bars, radial timers).
#include <memory>

#include "core/data/Registry.h"
#include "core/render/Sprite.h"
#include "core/ui/Graphic.h"

namespace core {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin per method: Horizontal 0 = left, 1 = right; Vertical 0 = bottom,
// 1 = top; Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.

class Image : public Graphic {
 public:
  static void Describe(TypeBuilder<Image>& t);
  std::shared_ptr<Sprite> sprite;  // none: a plain colour rectangle
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;  // 0..1
  bool fillClockwise = true;

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  // Sizes the rectangle to the picture's pixels.
  void SetNativeSize();

  void Populate(GraphicDraw& draw) override;

  // The part of the local rectangle the picture covers (after preserveAspect).
  Rect DrawnRect() const;
};

template <>
struct FieldCodec<ImageType> {
  static bool Read(const Json& j, ImageType& out, FieldContext&, std::string& err);
};
template <>
struct FieldCodec<FillMethod> {
  static bool Read(const Json& j, FillMethod& out, FieldContext&, std::string& err);
};

}  // namespace core
