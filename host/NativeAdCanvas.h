#pragma once
// The in-game views that draw a native advertisement the host sends:
// ADCanvasInfo (the full view), ADCanvasIconInfo (a small view at a screen
// edge that can also take the full layout) and JADMask (a mask the host can
// take away). Texts, pictures and the close area come from the message;
// every object they fill is set in the view's template. Shows, clicks,
// closes and download presses are reported to the host.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Component.h"
#include "host/NativeAdViews.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "host/NativeAdData.h"

namespace core {
class Image;
class Text;
class Transform;
}  // namespace core

namespace host {

// What both views share: the texts, the creative's groups and pictures, the
// close area, the presses reported to the host, and the show counter that
// keeps a late picture of an earlier advertisement out of a newer one.
class NativeAdViewBase : public core::Component {
 public:
  bool AdTextGroupBtn = false;
  bool AdCloseIconBtn = false;
  std::string adId;

  void showNativeAD(const TarvNaviteAdData& adInfo);
  // Closed by the host: hidden and emptied, nothing reported.
  void onCallNativeClose();
  // Closed by the player: hidden, emptied and reported.
  void onNativeClose();
  void clickNativeBtn();
  void onNativeDownload();
  void clickNativeCloseBg();
  void clickNativeTextGroup();
  // Hides the groups, removes the pictures and empties the texts.
  void infoNative();
  void Func();

 protected:
  // The host commands a view reports with and how much it logs.
  struct Style {
    std::string_view show, click, close, download;
    bool verbose;         // the full view logs every step of a download
    bool errorsAsErrors;  // the icon view logs failures as errors
  };
  explicit NativeAdViewBase(const Style& style);

  // The view's pieces of the full layout, whichever fields hold them.
  struct Parts {
    core::Ref<core::SceneObject> group;  // what a close hides
    core::Ref<core::Text> source, title;
    core::Ref<core::SceneObject> imageGroup;
    core::Ref<core::Image> image;
    core::Ref<core::SceneObject> smallGroup;
    core::Ref<core::Image> smallImage;
    core::Ref<core::SceneObject> threeGroup;
    core::Ref<core::Image> threeOwn;  // full view: the group's own picture
    const std::vector<core::Ref<core::Image>>* threeImages = nullptr;
    bool everyThree = true;  // full view fills every listed picture, the icon view only the first
    core::Ref<core::SceneObject> videoGroup;
    core::Ref<core::Image> video;
  };
  virtual Parts Layout() const = 0;
  // What infoNative empties beyond the shared parts.
  virtual void ResetOwn() {}
  // Fills and shows the view for `item` beyond its texts; false when it
  // cannot be shown.
  virtual bool Fill(const TarvNaviteAdData& adInfo, const TarvNaviteAdItem& item) = 0;

  // Fetches `url` as a picture and puts it on `target` when it arrives (also
  // after a reset, as long as no newer advertisement was shown meanwhile).
  void DownloadPicture(const std::string& url, core::Ref<core::Image> target);
  // Lays out `item` by its creative type; false when it cannot be shown.
  bool ShowCreative(const TarvNaviteAdItem& item);
  static void PlaceCloseArea(core::Image* area, const TarvADConfig& config);
  void Fail(const std::string& what) const;

 private:
  void Report(std::string_view command) const;

  Style style_;
  uint64_t showCount_ = 0;
};

class ADCanvasInfo : public NativeAdViewBase {
 public:
  static void Describe(core::TypeBuilder<ADCanvasInfo>& t);
  core::Ref<core::SceneObject> NativeAd;
  core::Ref<core::SceneObject> AdImageGroup;
  core::Ref<core::Image> AdImage;
  core::Ref<core::SceneObject> AdTextGroup;
  core::Ref<core::SceneObject> AdSmallGroup;
  core::Ref<core::Image> AdSmallImage;
  core::Ref<core::Image> AdThreeGroup;  // the group's own picture takes the first address
  std::vector<core::Ref<core::Image>> AdThreeImages;
  core::Ref<core::SceneObject> AdVideoGroup;
  core::Ref<core::Image> Advideo;
  core::Ref<core::Image> AdCloseBtn;  // the close area: sized, placed and tinted per message
  core::Ref<core::SceneObject> AdCloseIcon;
  core::Ref<core::SceneObject> AdBtn;
  core::Ref<core::Text> AdBtnText;
  core::Ref<core::Text> AdSourceText;
  core::Ref<core::Text> AdTitle;

  ADCanvasInfo();
  void Start() override;

 protected:
  Parts Layout() const override;
  void ResetOwn() override;
  bool Fill(const TarvNaviteAdData& adInfo, const TarvNaviteAdItem& item) override;
};

class ADCanvasIconInfo : public NativeAdViewBase {
 public:
  static void Describe(core::TypeBuilder<ADCanvasIconInfo>& t);
  core::Ref<core::SceneObject> Icon_NativeGroup;
  core::Ref<core::SceneObject> Icon_miniAD;
  core::Ref<core::Image> Icon_miniAdImage;
  core::Ref<core::Image> Icon_miniAdCloseBtn;
  core::Ref<core::SceneObject> Icon_miniAdCloseIcon;
  core::Ref<core::SceneObject> Icon_NativeAd;
  core::Ref<core::SceneObject> Icon_AdImageGroup;
  core::Ref<core::Image> Icon_AdImage;
  core::Ref<core::SceneObject> Icon_AdTextGroup;
  core::Ref<core::SceneObject> Icon_AdSmallGroup;
  core::Ref<core::Image> Icon_AdSmallImage;
  core::Ref<core::SceneObject> Icon_AdThreeGroup;
  std::vector<core::Ref<core::Image>> Icon_AdThreeImages;
  core::Ref<core::SceneObject> Icon_AdVideoGroup;
  core::Ref<core::Image> Icon_Advideo;
  core::Ref<core::Image> Icon_AdCloseBtn;
  core::Ref<core::SceneObject> Icon_AdCloseIcon;
  core::Ref<core::Text> Icon_AdSourceText;
  core::Ref<core::Text> Icon_AdTitle;

  ADCanvasIconInfo();
  void setIconShow(bool type);
  // Anchors `source` at the screen edges `adIcon` names, kept on screen.
  void positionAssay(core::Transform& source, const TarvIconAd& adIcon);

 protected:
  Parts Layout() const override;
  void ResetOwn() override;
  bool Fill(const TarvNaviteAdData& adInfo, const TarvNaviteAdItem& item) override;
};

class JADMask : public core::Component {
 public:
  static void Describe(core::TypeBuilder<JADMask>& t);
  core::Ref<core::SceneObject> View;

  void Start() override;
  // Hides the mask; the argument is not read.
  void Show(std::string_view val);
};

// The views behind the message receiver's hooks (NativeAdViews.h): each
// engine's table starts with these.
NativeAdViews CanvasViews();

}  // namespace host
