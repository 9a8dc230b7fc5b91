#pragma once
// The gallery screen: every saved makeover, newest first, as big thumbnails
// in a scroll view; a tap shows the picture full screen, where a grown-up
// may delete it. Pictures whose files cannot be read are left out.
#include <functional>
#include <string>
#include <vector>

#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/RawImage.h"
#include "core/ui/ScrollView.h"
#include "core/ui/Text.h"
#include "shell/BasePanel.h"

namespace shell {

class GalleryPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<GalleryPanel>& t);
  static constexpr const char* kTilePath = "UI/GalleryTile";

  // Set in the template.
  core::Ref<core::Button> closeBtn;
  core::Ref<core::ScrollView> scrollView;
  core::Ref<core::SceneObject> content;  // the tiles' parent, grown to fit them
  core::Ref<core::SceneObject> emptyNote;
  core::Ref<core::SceneObject> limitNote;  // shown near the limit
  core::Ref<core::Text> countText;
  core::Ref<core::SceneObject> viewer;
  core::Ref<core::RawImage> viewerPicture;
  core::Ref<core::Button> viewerBackBtn;
  core::Ref<core::Button> deleteBtn;
  int columns = 2;
  float tileWidth = 440, tileHeight = 782, gap = 40;

  // The tiles shown, newest first (scripts tap `GalleryPanel.tiles[0]`).
  std::vector<core::Ref<core::Button>> tiles;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  bool OnBackKey() override;

  void Refresh();
  void ShowPicture(const std::string& name);
  void CloseViewer();
  void AskDelete();

 private:
  std::vector<std::string> names_;  // one per tile
  std::string shown_;               // in the viewer
};

// On a button of any screen: opens the gallery.
class ShowGallery : public core::Component {
 public:
  static void Describe(core::TypeBuilder<ShowGallery>& t);
  void Show();
};

}  // namespace shell
