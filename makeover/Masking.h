#pragma once
// The scene's mask painting engine. Brush strokes go into the bytes of the
// mask texture shown by the mask layer (`tex`, bottom row first), which are
// the engine's only copy; the renderer's texture is brought level by
// uploading only the rectangle that changed. A
// colour change composites the mask over the colour layer (Merge).
//
// The engine paints one layer pair at a time but remembers every mask layer
// it has set up: pointing it back at one (UseLayers) keeps every stroke made
// there, so a make-up kind is set up once per makeover.
//
// Every stroke (finger down to finger up) and every merge is journaled: what
// it overwrote can be put back (PutBack), which the controller's undo uses.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Math.h"
#include "core/render/Texture2D.h"
#include "core/scene/Component.h"
#include "core/scene/Event.h"
#include "core/scene/Ref.h"
#include "core/ui/RawImage.h"
#include "makeover/MaskJournal.h"

namespace core {
struct PointerEventData;
}  // namespace core

namespace makeover {

class Masking : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Masking>& t);
  Masking();
  ~Masking() override;

  // The scene's painting engine: the first one created, while it lives.
  static core::InstanceSlot<Masking> instance;

  // Set by the scene (and by the tools).
  core::Ref<core::RawImage> bgImage;   // colour layer: bottom input of Merge
  core::Ref<core::RawImage> rawImage;  // mask layer: shows tex, its rectangle maps the brush
  std::shared_ptr<core::Texture2D> MaskTexture;  // what the mask was last initialised from
  core::Color32 paintColor{255, 0, 0, 255};
  int brushSize = 24;  // radius in mask pixels
  core::FilterMode filterMode = core::FilterMode::Bilinear;

  // Points the engine at a colour layer and a mask layer and starts the mask
  // afresh from TopImage. `pbgImage` is not used.
  void SetMasking(core::RawImage* bg, core::RawImage* rawMsk, std::shared_ptr<core::Texture2D> pbgImage,
                  std::shared_ptr<core::Texture2D> TopImage);
  // Rebuilds tex from MaskTexture, discarding the strokes.
  // False (nothing changed) without a MaskTexture or a mask layer.
  bool InitializeEverything();
  // Points the engine at a colour layer and a mask layer without losing
  // anything: a mask layer set up before gets its own mask back with every
  // stroke; one never set up starts from the picture it shows. False, with
  // nothing changed, without a mask layer or a picture to start from.
  bool UseLayers(core::RawImage* bg, core::RawImage* rawMsk);
  // Whether this mask layer still shows a mask the engine set up.
  bool HasLayer(const core::RawImage* rawMsk) const;
  void SetBrushSize(int size) { brushSize = size; }
  void SetMaskTexture(std::shared_ptr<core::Texture2D> Masktex) { MaskTexture = std::move(Masktex); }

  // One finger down or drag step of a brush: paints a disk at the event's
  // screen position, fills the gap to the previous point and uploads.
  void OnDrag(const core::PointerEventData& eventData);

  // These change tex's bytes only; the next upload sends them up.
  void DrawCircle(int x, int y);
  void DrawLine(core::Vector2 start, core::Vector2 end);
  void DrawPoint(int x, int y);
  void DrawPoint(int pixel);  // byte index of the first of the four bytes

  // What one stroke or one merge changed in one mask.
  struct MaskChange {
    core::Ref<core::RawImage> layer;
    std::shared_ptr<core::Texture2D> mask;
    MaskJournal journal;
  };
  // Raised for every finished stroke that changed a pixel.
  core::Event<MaskChange&> strokeEnded;
  // Ends the stroke being drawn (if any): the rest of that press paints a
  // new one. Strokes also end when their finger lifts, when another press
  // paints, and before any merge or new mask.
  void EndStroke();
  // A stroke is being drawn (and may already have changed pixels).
  bool Stroking() const { return stroking_; }
  // Writes back what a change overwrote, into the mask it went into (which
  // need not be the one painted now). False when its layer is gone.
  bool PutBack(const MaskChange& change);

  // What the engine remembers of one mask layer, to put it back as it was
  // (after a style restarted the layer, say).
  struct LayerMemory {
    bool known = false;
    std::shared_ptr<core::Texture2D> tex;
    std::shared_ptr<core::Texture2D> maskTexture;
  };
  LayerMemory Remembers(const core::RawImage* rawMsk);
  void Recall(core::RawImage* rawMsk, const LayerMemory& memory);

  // Composites the mask over the colour layer's texture into the mask;
  // `change`, when given, hears what it overwrote. False, with nothing
  // changed, when the colour layer shows no texture or one with fewer
  // pixels than the mask (or there is no mask yet).
  bool Merge(MaskChange* change = nullptr);
  // Top over bottom, pixels paired by index in row order; a new texture the
  // size of aTop, or null when an input is missing or the bottom too small.
  static std::shared_ptr<core::Texture2D> AlphaBlend(const std::shared_ptr<core::Texture2D>& aBottom,
                                                     const std::shared_ptr<core::Texture2D>& aTop);

  void Update() override;

  // The engine's own state, read-only.
  // The mask's bytes: strokes go straight into tex's own, Upload sends the
  // changed rectangle up.
  const std::vector<uint8_t>& Pixels() const;
  // The shown mask; only the engine writes into it.
  std::shared_ptr<const core::Texture2D> Tex() const { return tex; }
  int TexWidth() const { return texWidth; }
  int TexHeight() const { return texHeight; }
  core::Vector2 PixelUV() const { return pixelUV; }
  core::Vector2 PixelUVOld() const { return pixelUVOld; }

 private:
  // The press a paint point came from, so a new stroke never joins the last.
  struct Press {
    bool valid = false;
    int pointerId = 0;
    core::Vector2 position;
    double time = 0;
  };

  // A mask layer set up earlier: its mask and what it was made from.
  struct Layer {
    core::Ref<core::RawImage> mask;
    std::shared_ptr<core::Texture2D> tex;
    std::shared_ptr<core::Texture2D> maskTexture;
  };
  Layer* Remembered(const core::RawImage* rawMsk);
  void Remember();

  // Paints from now on into `mask`, made from `from`: the byte copy follows.
  void Paint(std::shared_ptr<core::Texture2D> mask, std::shared_ptr<core::Texture2D> from);
  void MarkPending(int x0, int y0, int x1, int y1);  // half-open pixel rectangle
  void Upload();
  const uint8_t* BrushRow(size_t pixelsWide);

  std::shared_ptr<core::Texture2D> tex;
  int texWidth = 0;
  int texHeight = 0;
  core::Vector2 pixelUV;
  core::Vector2 pixelUVOld;

  // Pixels written since the last upload (empty when x1 <= x0).
  int pendingX0 = 0, pendingY0 = 0, pendingX1 = 0, pendingY1 = 0;
  Press lastPress;
  // The stroke being drawn: its journal is written before every pixel.
  bool stroking_ = false;
  uint64_t strokeFrame_ = 0;  // the frame it began
  MaskChange stroke_;
  std::vector<Layer> layers_;
  // paintColor repeated, for writing disk rows as spans.
  std::vector<uint8_t> brushRow;
  core::Color32 brushRowColor;
};

}  // namespace makeover
