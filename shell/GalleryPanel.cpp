/*
 * Shows the saved pictures as a scrolling grid of thumbnails, with one of them full size on top.
 * Refresh rebuilds the whole grid from services::Gallery, so it runs in Init and again after a
 * delete. A tap on a tile calls ShowPicture, which puts the name in shown_; AskDelete works on
 * that name, and CloseViewer empties it. The back key closes an open viewer before it reaches the
 * panel.
 */
#include "shell/GalleryPanel.h"

#include <algorithm>

#include "core/data/DataFile.h"
#include "core/data/Registry.h"
#include "core/platform/ImageFile.h"
#include "core/render/Texture2D.h"
#include "core/util/Log.h"
#include "host/AdShow.h"
#include "services/Gallery.h"
#include "services/MusicManager.h"
#include "services/ParentalGate.h"
#include "shell/UIManager.h"

namespace shell {

void GalleryPanel::Describe(core::TypeBuilder<GalleryPanel>& t) {
  DescribeBasePanel(t);
  t.Field("closeBtn", &GalleryPanel::closeBtn);
  t.Field("scrollView", &GalleryPanel::scrollView);
  t.Field("content", &GalleryPanel::content);
  t.Field("emptyNote", &GalleryPanel::emptyNote);
  t.Field("limitNote", &GalleryPanel::limitNote);
  t.Field("countText", &GalleryPanel::countText);
  t.Field("viewer", &GalleryPanel::viewer);
  t.Field("viewerPicture", &GalleryPanel::viewerPicture);
  t.Field("viewerBackBtn", &GalleryPanel::viewerBackBtn);
  t.Field("deleteBtn", &GalleryPanel::deleteBtn);
  t.Field("columns", &GalleryPanel::columns);
  t.Field("tileWidth", &GalleryPanel::tileWidth);
  t.Field("tileHeight", &GalleryPanel::tileHeight);
  t.Field("gap", &GalleryPanel::gap);
  t.Field("tiles", &GalleryPanel::tiles);
}

void GalleryPanel::Init() {
  OnClick(closeBtn, [] {
    UIManager::Instance().HidePanel<GalleryPanel>();
    Click();
  });
  OnClick(viewerBackBtn, [this] {
    CloseViewer();
    Click();
  });
  OnClick(deleteBtn, [this] {
    Click();
    AskDelete();
  });
  if (core::SceneObject* v = viewer.Get()) v->SetActive(false);
  Refresh();
}

void GalleryPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdCom();
}

void GalleryPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  host::AdShow::AdHome();
}

bool GalleryPanel::OnBackKey() {
  if (core::SceneObject* v = viewer.Get(); v && v->ActiveSelf()) {
    CloseViewer();
    return true;
  }
  return BasePanel::OnBackKey();
}

void GalleryPanel::Refresh() {
  for (auto& t : tiles)
    if (core::Button* b = t.Get()) core::SceneObject::Destroy(&b->Object());
  tiles.clear();
  names_.clear();
  core::SceneObject* parent = content.Get();
  const std::vector<std::string> names = services::Gallery::Pictures();
  for (const std::string& name : names) {
    if (!parent) break;
    // A picture is shown by its thumbnail; one that cannot be read is left out.
    std::shared_ptr<core::Texture2D> thumb = core::LoadImageFile(services::Gallery::ThumbPath(name));
    if (!thumb) {
      core::Log::Warning("gallery: skipping " + name + " (its thumbnail cannot be read)");
      continue;
    }
    std::string error;
    core::SceneObject* tile = core::Templates::Instantiate(kTilePath, parent, &error);
    if (!tile) {
      core::Log::Error("gallery: no tile: " + error);
      break;
    }
    // The slot comes from the tiles made so far, not from the place in names, so a skipped picture
    // leaves no hole in the grid.
    const int i = static_cast<int>(tiles.size());
    // At least one column keeps the divisions below from dividing by zero.
    const int cols = std::max(columns, 1);
    const float rowWidth = cols * tileWidth + (cols - 1) * gap;
    // Half a tile is added because these are tile centres, with x counted from the middle of the
    // row. With the defaults a row is 920 wide, so tiles 0 and 1 sit at x -240 and 240, y -431,
    // and tile 2 starts the next row at y -1253.
    tile->GetTransform().SetAnchoredPosition(
        {-rowWidth / 2 + tileWidth / 2 + static_cast<float>(i % cols) * (tileWidth + gap),
         -gap - tileHeight / 2 - static_cast<float>(i / cols) * (tileHeight + gap)});
    tile->GetTransform().SetSizeDelta({tileWidth, tileHeight});
    if (auto* picture = tile->GetComponentInChildren<core::RawImage>()) picture->SetTexture(std::move(thumb));
    auto* button = tile->GetComponent<core::Button>();
    if (!button) {
      core::SceneObject::Destroy(tile);
      continue;
    }
    // The name is copied into the handler because the list it comes from ends with this call.
    button->onClick.Subscribe(*this, [this, name] {
      Click();
      ShowPicture(name);
    });
    // Both lists grow together, so names_[i] belongs to tiles[i].
    tiles.emplace_back(button);
    names_.push_back(name);
  }
  const size_t shown = tiles.size();
  if (parent) {
    const int cols = std::max(columns, 1);
    // Rounds up to whole rows: three tiles in two columns give (3 + 2 - 1) / 2 = 2 rows and, with
    // the default sizes, a height of 40 + 2 * 822 = 1684. With no tiles the height is just the
    // gap.
    const size_t rows = (shown + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols);
    auto& t = parent->GetTransform();
    t.SetSizeDelta({t.SizeDelta().x, gap + static_cast<float>(rows) * (tileHeight + gap)});
  }
  if (core::ScrollView* s = scrollView.Get()) s->SetVerticalNormalizedPosition(1);  // newest at the top
  // The empty note goes by the tiles made, while the limit note and the count go by all stored
  // names, unreadable ones included.
  if (core::SceneObject* e = emptyNote.Get()) e->SetActive(shown == 0);
  if (core::SceneObject* l = limitNote.Get()) l->SetActive(names.size() >= services::Gallery::kNearLimit);
  if (core::Text* c = countText.Get())
    c->SetText(std::to_string(names.size()) + " / " + std::to_string(services::Gallery::kMaxPictures));
}

// Loads first and changes state afterwards, so a file that cannot be read leaves the viewer and
// shown_ as they were.
void GalleryPanel::ShowPicture(const std::string& name) {
  std::shared_ptr<core::Texture2D> picture = core::LoadImageFile(services::Gallery::PicturePath(name));
  if (!picture) {
    core::Log::Warning("gallery: " + name + " cannot be read");
    return;
  }
  shown_ = name;
  if (core::RawImage* r = viewerPicture.Get()) r->SetTexture(std::move(picture));
  if (core::SceneObject* v = viewer.Get()) v->SetActive(true);
}

void GalleryPanel::CloseViewer() {
  shown_.clear();
  if (core::RawImage* r = viewerPicture.Get()) r->SetTexture(nullptr);
  if (core::SceneObject* v = viewer.Get()) v->SetActive(false);
}

void GalleryPanel::AskDelete() {
  if (shown_.empty()) return;
  core::Ref<GalleryPanel> self(this);
  // The answer may come after the viewer or the panel has closed. The copied name still says which
  // picture to remove, and the Ref tells whether there is a screen left to update.
  std::string name = shown_;
  // A child's picture goes only when a grown-up says so.
  services::ParentalGate::Ask(
      [self, name] {
        services::Gallery::Remove(name);
        if (GalleryPanel* p = self.Get()) {
          p->CloseViewer();
          p->Refresh();
        }
      },
      true);
}

void ShowGallery::Describe(core::TypeBuilder<ShowGallery>& t) { t.Method("Show", &ShowGallery::Show); }

void ShowGallery::Show() {
  UIManager::Instance().ShowPanel<GalleryPanel>();
  services::MusicManager::PlayClick();
}

}  // namespace shell
