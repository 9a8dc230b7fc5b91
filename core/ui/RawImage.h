#pragma once
// A texture drawn into a layout rectangle through a UV rectangle; the mask
// painting layers use it to show textures edited at run time.
#include <memory>

#include "core/render/Texture2D.h"
#include "core/ui/Graphic.h"

namespace core {

class RawImage : public Graphic {
 public:
  static void Describe(TypeBuilder<RawImage>& t);
  std::shared_ptr<Texture2D> texture;  // none: a plain colour rectangle
  Rect uvRect{0, 0, 1, 1};

  void SetTexture(std::shared_ptr<Texture2D> t) { texture = std::move(t); }
  const std::shared_ptr<Texture2D>& GetTexture() const { return texture; }
  void SetNativeSize();

  void Populate(GraphicDraw& draw) override;
};

}  // namespace core
