/*
 * Lays out the screen's canvases and turns their object trees into one shared triangle list.
 * Canvases enter a file-wide list when enabled; DrawOrder picks the active root ones from it and
 * sorts them, and BuildDrawList lays out each in turn and then walks its tree. The walk hands
 * opacity and clip down to the children and discards triangles that would not show. Layout has to
 * come before the walk, because graphics are placed through the root's transform and use its scale
 * factor.
 */
#include "core/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "core/platform/Device.h"
#include "core/render/DrawList.h"
#include "core/render/Texture2D.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Graphic.h"
#include "core/ui/GraphicRaycaster.h"
#include "core/ui/OpacityGroup.h"
#include "core/ui/RectMask.h"

namespace core {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("inPictures", &Canvas::inPictures);
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
  t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
  t.Field("referenceResolution", &CanvasScaler::referenceResolution);
  t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  t.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

bool FieldCodec<CanvasScaler::ScaleMode>::Read(const Json& j, CanvasScaler::ScaleMode& out, FieldContext&,
                                               std::string& err) {
  // Names must match exactly; on failure `out` keeps its earlier value.
  if (j == "ConstantPixelSize") { out = CanvasScaler::ScaleMode::ConstantPixelSize; return true; }
  if (j == "ScaleWithScreenSize") { out = CanvasScaler::ScaleMode::ScaleWithScreenSize; return true; }
  err = "expected \"ConstantPixelSize\" or \"ScaleWithScreenSize\"";
  return false;
}

bool FieldCodec<CanvasScaler::ScreenMatchMode>::Read(const Json& j, CanvasScaler::ScreenMatchMode& out,
                                                     FieldContext&, std::string& err) {
  using M = CanvasScaler::ScreenMatchMode;
  if (j == "MatchWidthOrHeight") { out = M::MatchWidthOrHeight; return true; }
  if (j == "Expand") { out = M::Expand; return true; }
  if (j == "Shrink") { out = M::Shrink; return true; }
  err = "expected \"MatchWidthOrHeight\", \"Expand\" or \"Shrink\"";
  return false;
}

namespace {

// Built on first use. The pointers are raw and own nothing, so a canvas has to leave through
// OnDisable before it is destroyed.
std::vector<Canvas*>& LiveCanvases() {
  static std::vector<Canvas*> list;
  return list;
}

template <class T>
T* EnabledOn(const SceneObject& o) {
  for (auto& c : o.Components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled() && t->IsAlive()) return t;
  return nullptr;
}

void Intersect(std::optional<Rect>& clip, Rect r) {
  if (!clip) { clip = r; return; }
  float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
  float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
  // Rectangles that miss each other get size 0, not a negative one: x ranges 0..100 and 150..200
  // give x0 = 150, x1 = 100, width 0.
  clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Pictures this small are looked at whole to see whether they draw nothing.
constexpr int kClearCheckPixels = 256 * 256;

// A batch may begin before the mark and reach past it, so batches are judged by where their
// indices end. The last batch's texture is the one all others past the mark must share.
bool UsesClearPicture(const DrawList& list, const DrawList::Mark& m) {
  if (list.batches.empty()) return false;
  const Texture2D* t = list.batches.back().texture;
  if (!t || static_cast<long>(t->Width()) * t->Height() > kClearCheckPixels) return false;
  // Every triangle since the mark is of that picture.
  for (const DrawBatch& b : list.batches)
    if (b.firstIndex + b.indexCount > m.indices && b.indexCount > 0 && b.texture != t) return false;
  return t->AllClear();
}

// One opaque rectangle, unclipped, over the whole screen: nothing drawn
// before it shows.
bool CoversScreen(const DrawList& list, const DrawList::Mark& m, Vector2 screen) {
  if (list.vertices.size() != m.vertices + 4 || list.indices.size() != m.indices + 6 || list.batches.empty()) return false;
  const DrawBatch& b = list.batches.back();
  // All six indices must lie in the last batch; if it starts after the mark, some belong to a
  // batch with its own texture or clip.
  if (b.firstIndex > m.indices) return false;
  if (b.clip && (b.clip->x > 0 || b.clip->y > 0 || b.clip->xMax() < screen.x || b.clip->yMax() < screen.y)) return false;
  const DrawVertex* v = &list.vertices[m.vertices];
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 0; i < 4; ++i) {
    if (v[i].color.a != 255 || v[i].uv.x < 0 || v[i].uv.x > 1 || v[i].uv.y < 0 || v[i].uv.y > 1) return false;
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  if (x0 > 0 || y0 > 0 || x1 < screen.x || y1 < screen.y) return false;
  // An axis-aligned rectangle whose two triangles (0 1 2, 0 2 3) fill it:
  // every vertex on a corner, 0 and 2 opposite, 1 and 3 opposite.
  for (int i = 0; i < 4; ++i)
    if ((v[i].position.x != x0 && v[i].position.x != x1) || (v[i].position.y != y0 && v[i].position.y != y1))
      return false;
  // Opposite means that both x and y differ. Without this and the index check, four corner points
  // could form overlapping triangles that leave part of the screen bare.
  auto opposite = [&](int a, int c) {
    return v[a].position.x != v[c].position.x && v[a].position.y != v[c].position.y;
  };
  const int* idx = &list.indices[m.indices];
  const int base = static_cast<int>(m.vertices);
  const int want[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  if (!opposite(0, 2) || !opposite(1, 3) || !std::equal(idx, idx + 6, want)) return false;
  return !b.texture || b.texture->AllOpaque();
}

struct DrawWalk {
  DrawList& list;
  float canvasScale;
  Vector2 screen;

  // `alpha` and `clip` are passed by value, so a change made for one child does not reach its
  // siblings.
  void Visit(SceneObject& obj, float alpha, std::optional<Rect> clip) {
    if (!obj.ActiveSelf() || obj.IsDestroyed()) return;
    for (auto& c : obj.Components()) {
      auto* g = dynamic_cast<OpacityGroup*>(c.get());
      if (!g || !g->Enabled() || !g->IsAlive()) continue;
      // Under an inherited 0.5, a group of 0.4 gives 0.2; with ignoreParentGroups it gives 0.4.
      // Several groups on one object apply in component order.
      alpha = g->ignoreParentGroups ? Clamp01(g->alpha) : alpha * Clamp01(g->alpha);
    }
    // No early exit at alpha 0: a group below may ignore this one.
    for (auto& c : obj.Components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->Enabled() || !g->IsAlive()) continue;
      Color tint = g->color;
      tint.a *= alpha;
      if (tint.a <= 0) continue;
      list.SetClip(clip);
      GraphicDraw d{list, obj.GetTransform().LocalToWorld(), tint, canvasScale};
      // Taken before Populate, so the checks below can tell this graphic's triangles from those of
      // earlier graphics and lower canvases.
      DrawList::Mark mark = list.Here();
      g->Populate(d);
      // Pixels left exactly as they would be: a clear picture adds nothing,
      // and an opaque one over the whole screen hides all drawn before it.
      if (UsesClearPicture(list, mark)) list.TruncateTo(mark);
      else if (CoversScreen(list, mark, screen)) list.DropBefore(mark);
    }
    // Comes after the object's own graphics, so a mask clips the children but not the object it
    // sits on.
    if (RectMask* m = EnabledOn<RectMask>(obj)) {
      Intersect(clip, m->ScreenBounds());
      if (clip->width <= 0 || clip->height <= 0) return;
    }
    for (size_t i = 0; i < obj.ChildCount(); ++i) Visit(*obj.Child(i), alpha, clip);
  }
};

size_t RootIndex(const SceneObject& obj) {
  const SceneObject* root = &obj;
  while (root->Parent()) root = root->Parent();
  size_t index = 0, found = static_cast<size_t>(-1);
  SceneObject::ForEachRoot([&](SceneObject& r) {
    if (&r == root) found = index;
    ++index;
  });
  // An object whose root is not listed gets the largest size_t and sorts last among equal
  // sortingOrder.
  return found;
}

}  // namespace

void Canvas::Awake() {
  // Every canvas answers raycasts unless one is already there.
  if (!Object().GetComponent<GraphicRaycaster>()) Object().AddComponent<GraphicRaycaster>();
  ApplyLayout(Device::ScreenSize());
}

void Canvas::OnEnable() {
  if (std::find(LiveCanvases().begin(), LiveCanvases().end(), this) == LiveCanvases().end()) LiveCanvases().push_back(this);
  ApplyLayout(Device::ScreenSize());
}

void Canvas::OnDisable() { std::erase(LiveCanvases(), this); }

void Canvas::Update() { ApplyLayout(Device::ScreenSize()); }

bool Canvas::IsRootCanvas() const {
  // Disabled canvases do not count: turning off an outer canvas makes the one inside it a root.
  for (SceneObject* p = Object().Parent(); p; p = p->Parent())
    if (EnabledOn<Canvas>(*p)) return false;
  return true;
}

void Canvas::ApplyLayout(Vector2 screen) {
  if (!IsRootCanvas()) return;
  float f = 1;
  if (auto* s = EnabledOn<CanvasScaler>(Object())) f = s->ScaleFactorFor(screen);
  // Written as !(f > 0) so that NaN is caught as well; the size below is divided by f.
  if (!(f > 0) || !std::isfinite(f)) f = 1;
  scaleFactor_ = f;
  Transform& t = GetTransform();
  t.Layout().pivot = {0.5f, 0.5f};
  // Dividing the size by f and scaling by f cancel out: a 1080 by 2400 screen with f = 1.25 gives
  // 864 by 1920 units, which still span the whole screen.
  t.SetRootRectSize(screen / f);
  t.SetLocalPosition({screen.x / 2, screen.y / 2, 0});
  t.SetLocalScale({f, f, 1});
  t.SetLocalEulerAngles({0, 0, 0});
}

std::vector<Canvas*> Canvas::DrawOrder() {
  struct Entry {
    Canvas* canvas;
    size_t root;
  };
  std::vector<Entry> entries;
  for (Canvas* c : LiveCanvases())
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) entries.push_back({c, RootIndex(c->Object())});
  // The root index is computed once per entry because it walks the scene's roots. Canvases under
  // the same root tie and keep their order in the live list.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.root < b.root;
  });
  std::vector<Canvas*> out;
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

void Canvas::BuildDrawList(DrawList& list, Vector2 screen, bool picture) {
  for (Canvas* c : DrawOrder()) {
    // Done before the picture check, so canvases left out of the picture are laid out for this
    // screen too.
    c->ApplyLayout(screen);
    if (picture && !c->inPictures) continue;
    DrawWalk walk{list, c->ScaleFactor(), screen};
    walk.Visit(c->Object(), 1, std::nullopt);
  }
}

Canvas* Canvas::Of(const SceneObject& obj) {
  // Overwritten on the way up, so the outermost enabled canvas wins.
  Canvas* found = nullptr;
  for (const SceneObject* o = &obj; o; o = o->Parent())
    if (auto* c = EnabledOn<Canvas>(*o)) found = c;
  return found;
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float w = screen.x / referenceResolution.x;
  float h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(w, h);
    case ScreenMatchMode::Shrink: return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Logarithms make double and half equally far from 1: a 2160 by 960 screen against 1080 by 1920
  // gives w = 2 and h = 0.5, and a match of 0.5 yields 1, where a plain average would give 1.25.
  return std::exp2(Lerp(std::log2(w), std::log2(h), Clamp01(matchWidthOrHeight)));
}

}  // namespace core
