/*
 * Draws one quad over the local rectangle, with texture coordinates taken directly from uvRect and
 * the colour from the tint handed in by the caller.
 */
#include "core/ui/RawImage.h"

#include "core/data/Registry.h"
#include "core/render/DrawList.h"
#include "core/scene/SceneObject.h"
#include "core/util/Log.h"

namespace core {

void RawImage::Describe(TypeBuilder<RawImage>& t) {
  t.Field("texture", &RawImage::texture);
  t.Field("color", &RawImage::color);
  t.Field("raycastTarget", &RawImage::raycastTarget);
  // [x, y, width, height] in texture fractions.
  t.Setter<std::vector<float>>("uvRect", [](RawImage& r, std::vector<float> v) {
    // A list of another length keeps the previous rectangle and logs a warning.
    if (v.size() == 4) r.uvRect = {v[0], v[1], v[2], v[3]};
    else Log::Warning("RawImage.uvRect: expected 4 numbers, got " + std::to_string(v.size()));
  });
}

void RawImage::SetNativeSize() {
  // One texture pixel becomes one layout unit for the part shown: a 256 wide texture with a uvRect
  // width of 0.5 gives 128.
  if (!texture) return;
  GetTransform().SetSizeWithCurrentAnchors({static_cast<float>(texture->Width()) * uvRect.width,
                                            static_cast<float>(texture->Height()) * uvRect.height});
}

void RawImage::Populate(GraphicDraw& d) {
  Rect r = GetTransform().LocalRect();
  if (r.width <= 0 || r.height <= 0) return;
  Vector2 pos[4] = {d.localToWorld.Apply({r.x, r.y}), d.localToWorld.Apply({r.x, r.yMax()}),
                    d.localToWorld.Apply({r.xMax(), r.yMax()}), d.localToWorld.Apply({r.xMax(), r.y})};
  const Rect& u = uvRect;
  // Same corner order as `pos`, or the picture would turn or mirror.
  Vector2 uv[4] = {{u.x, u.y}, {u.x, u.yMax()}, {u.xMax(), u.yMax()}, {u.xMax(), u.y}};
  d.list.SetTexture(texture.get());
  d.list.AddQuad(pos, uv, ToColor32(d.tint));
}

}  // namespace core
