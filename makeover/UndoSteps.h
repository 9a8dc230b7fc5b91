#pragma once
// The kinds of undo step the makeover records. Each keeps what one change
// overwrote and puts it back; a step whose target is gone does nothing.
#include <memory>
#include <string>

#include "core/render/Sprite.h"
#include "core/render/Texture2D.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Image.h"
#include "core/ui/RawImage.h"
#include "makeover/Masking.h"
#include "makeover/Undo.h"

namespace makeover {

// The pixels a stroke or a merge overwrote in one mask.
class MaskStep : public UndoStep {
 public:
  explicit MaskStep(Masking::MaskChange change) : change_(std::move(change)) {}
  bool Undo() override;
  size_t Bytes() const override { return sizeof(*this) + change_.journal.Bytes(); }

 private:
  Masking::MaskChange change_;
};

// The picture a layer showed: a raw image's texture (a colour layer, a
// style's mask layer) or an image's sprite (eyes, earrings, a sticker, a
// brush).
template <class Layer, class Picture, std::shared_ptr<Picture> Layer::*picture>
class PictureStep : public UndoStep {
 public:
  explicit PictureStep(Layer* layer) : layer_(layer), was_(layer ? layer->*picture : nullptr) {}
  bool Undo() override {
    Layer* layer = layer_.Get();
    if (!layer || layer->*picture == was_) return false;
    layer->*picture = was_;
    return layer->Object().ActiveInHierarchy();
  }

 private:
  core::Ref<Layer> layer_;
  std::shared_ptr<Picture> was_;
};
using TextureStep = PictureStep<core::RawImage, core::Texture2D, &core::RawImage::texture>;
using SpriteStep = PictureStep<core::Image, core::Sprite, &core::Image::sprite>;

// Whether an object was shown (the glitter, the lip gloss).
class ShownStep : public UndoStep {
 public:
  explicit ShownStep(core::SceneObject* object) : object_(object), was_(object && object->ActiveSelf()) {}
  bool Undo() override;

 private:
  core::Ref<core::SceneObject> object_;
  bool was_;
};

// The eyeliner and lash choices of the run (style, colour, brush).
class ChoicesStep : public UndoStep {
 public:
  ChoicesStep();
  bool Undo() override;  // nothing to see by itself

 private:
  std::string linerSelected_, eyeLashSelected_;
  int linercolor_, linerSelectedBrush_, eyeLashcolor_, eyeLashSelectedBrush_;
};

// What the painting engine remembered of a mask layer before a style
// restarted it.
class LayerMemoryStep : public UndoStep {
 public:
  LayerMemoryStep(Masking& engine, core::RawImage* mask) : mask_(mask), was_(engine.Remembers(mask)) {}
  bool Undo() override;  // nothing to see by itself
  // The old mask, strokes and all, lives on in the step.
  size_t Bytes() const override { return sizeof(*this) + (was_.tex ? was_.tex->RawData().size() : 0); }

 private:
  core::Ref<core::RawImage> mask_;
  Masking::LayerMemory was_;
};

// A gem placed: taken off again.
class GemPlacedStep : public UndoStep {
 public:
  explicit GemPlacedStep(core::SceneObject* gem) : gem_(gem) {}
  bool Undo() override;

 private:
  core::Ref<core::SceneObject> gem_;
};

// A gem taken off by a long press: it comes back where it was.
class GemRemovedStep : public UndoStep {
 public:
  explicit GemRemovedStep(core::SceneObject* gem) : gem_(gem) {}
  bool Undo() override;

 private:
  core::Ref<core::SceneObject> gem_;
};

}  // namespace makeover
