/*
 * Shows a native advertisement in a scene view and reports what the player does with it. The hooks
 * from CanvasViews look up a view; ShowIn reads the JSON and gives the record to showNativeAD,
 * which clears the view, sets the texts and calls the view's own Fill. Fill places the close area
 * and picks a picture layout, reaching the scene objects through the parts that Layout lists.
 * Pictures arrive later and are checked against a show counter, so an old one cannot land in a
 * newer advertisement. Reports use the adId kept from the last advertisement that Fill accepted.
 */
#include "host/NativeAdCanvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/data/Registry.h"
#include "core/net/Http.h"
#include "core/platform/Device.h"
#include "core/render/Sprite.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"
#include "core/util/Log.h"
#include "core/scene/Show.h"
#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "host/NativeAdViews.h"

namespace host {

using core::Image;
using core::Log;
using core::Ref;
using core::SceneObject;
using core::Text;

// ---- the message -------------------------------------------------------------

bool ReadNativeAdData(std::string_view json, TarvNaviteAdData& out, std::string* error) {
  // The record is read into a local and moved to `out` only when all of it was good, so a failure
  // leaves `out` as it was. `error` may be null.
  core::Json j;
  if (!core::ParseJson(json, j, error)) return false;
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  TarvNaviteAdData read;
  if (!core::FromJson(j, read, error)) return false;
  out = std::move(read);
  return true;
}

// ---- shared by both views ------------------------------------------------------

namespace {

// A reference that gives no object is skipped here and in ClearPicture, so a view works with parts
// of its template left unset.
void SetText(const Ref<Text>& t, const std::string& text) {
  if (Text* w = t.Get()) w->SetText(text);
}
void ClearPicture(const Ref<Image>& img) {
  if (Image* i = img.Get()) i->SetSprite(nullptr);
}

enum class Creative { BigPicture, TextsOnly, Video, SmallPicture, ThreePictures };

// A code and the same code plus 100 share a layout: 8 and 108 both give three pictures.
Creative CreativeOf(int type) {
  switch (type) {
    case 2: case 3: case 4: case 102: case 103: case 104: return Creative::BigPicture;
    case 6: case 9: case 106: case 109: return Creative::Video;
    case 7: case 107: return Creative::SmallPicture;
    case 8: case 108: return Creative::ThreePictures;
    default: return Creative::TextsOnly;  // 5, 105 and anything else
  }
}

}  // namespace

NativeAdViewBase::NativeAdViewBase(const Style& style) : style_(style) {}

void NativeAdViewBase::Report(std::string_view command) const {
  ClientIdeSystem::Control(command, std::string_view(adId));
}

void NativeAdViewBase::Fail(const std::string& what) const {
  Log::Write(style_.errorsAsErrors ? core::LogLevel::Error : core::LogLevel::Warning, what);
}

// Empties the view but leaves the outer group and adId alone. adId has to survive, because
// onNativeClose resets the view first and reports afterwards.
void NativeAdViewBase::infoNative() {
  const Parts p = Layout();
  core::Show(p.imageGroup, false);
  core::Show(p.smallGroup, false);
  core::Show(p.threeGroup, false);
  core::Show(p.videoGroup, false);
  ClearPicture(p.video);
  ClearPicture(p.image);
  ClearPicture(p.smallImage);
  ClearPicture(p.threeOwn);
  // The pointer is null when a layout names no list of three pictures.
  if (p.threeImages)
    for (auto& img : *p.threeImages) ClearPicture(img);
  ResetOwn();
  // With both flags off, taps on the text or the close background of an emptied view count for
  // nothing until the next advertisement sets them.
  AdTextGroupBtn = false;
  AdCloseIconBtn = false;
  SetText(p.source, "");
  SetText(p.title, "");
}

void NativeAdViewBase::showNativeAD(const TarvNaviteAdData& adInfo) {
  infoNative();
  // Counted before the checks below, so even a refused advertisement makes the pictures still on
  // their way for the previous one too old to use.
  ++showCount_;
  // Any other code leaves the view emptied, without a log line or a report.
  if (adInfo.code != 200) return;
  if (adInfo.adList.empty()) {
    Fail("native ad: the advertisement list is empty");
    return;
  }
  // Only the first advertisement of the list is used; further ones are ignored.
  const TarvNaviteAdItem& item = adInfo.adList.front();
  const Parts p = Layout();
  SetText(p.source, item.source);
  SetText(p.title, item.title);
  AdTextGroupBtn = adInfo.config.isTextBtn;
  AdCloseIconBtn = adInfo.config.closeBgBtn;
  // A refusal by Fill means no show report, and adId keeps its former value.
  if (!Fill(adInfo, item)) return;
  // Must come before the report, which sends adId along.
  adId = item.adId;
  Report(style_.show);
}

// Closes without a report; this is the way the host's own close request takes. onNativeClose adds
// the report for a close made in the view.
void NativeAdViewBase::onCallNativeClose() {
  core::Show(Layout().group, false);
  infoNative();
}

void NativeAdViewBase::onNativeClose() {
  Log::Debug("关闭广告");
  onCallNativeClose();
  Report(style_.close);
}

void NativeAdViewBase::clickNativeBtn() {
  Log::Debug("点击广告");
  // adId is empty until a first advertisement has been accepted, so a tap before that reports
  // nothing.
  if (!adId.empty()) Report(style_.click);
}

void NativeAdViewBase::onNativeDownload() {
  Log::Debug("点击下载按钮");
  if (!adId.empty()) Report(style_.download);
}

// A tap beside the close button counts as a click on the advertisement only when its configuration
// set closeBgBtn; otherwise it is just logged.
void NativeAdViewBase::clickNativeCloseBg() {
  Log::Debug("点击关闭");
  if (AdCloseIconBtn) clickNativeBtn();
}

void NativeAdViewBase::clickNativeTextGroup() {
  Log::Debug("点击文字");
  if (AdTextGroupBtn) clickNativeBtn();
}

// Videos show their first picture; there is no video player to start.
void NativeAdViewBase::Func() { Log::Debug("native ad: no video player, the video shows its picture"); }

// Returns at once; the picture is set when the request completes. A failed request is only logged,
// and the view stays open without that picture.
void NativeAdViewBase::DownloadPicture(const std::string& url, Ref<Image> target) {
  const bool verbose = style_.verbose;
  if (verbose) Log::Debug("开始加载图片" + url);
  if (!core::Http::AcceptableUrl(url)) {
    Log::Warning("native ad: picture address is not http(s), not fetched");
    return;
  }
  // This copy is the number of the advertisement that asked. The callback compares it with the
  // member, which has moved on if another was shown meanwhile.
  const uint64_t show = showCount_;
  core::Http::Get(url, core::HttpBody::Picture, *this, [this, target, show, verbose](core::HttpRequest& r) {
    if (verbose) Log::Debug(std::string(r.Done() ? "True" : "False") + "请求完毕");
    if (!r.Ok()) {
      Log::Write(style_.errorsAsErrors ? core::LogLevel::Error : core::LogLevel::Info, r.Error() + "-----------------");
      return;
    }
    // A newer advertisement took the view: this picture is not its own.
    if (show != showCount_) return;
    // The image is looked up again through its reference, because it may have gone while the
    // request was running.
    Image* img = target.Get();
    if (!img) return;
    auto sprite = core::Sprite::Create(r.Texture());
    sprite->name = img->Object().name;
    img->SetSprite(std::move(sprite));
    if (verbose) Log::Debug("图片加载完成" + img->Object().name);
  });
  if (verbose) Log::Debug("请求中");
}

void NativeAdViewBase::PlaceCloseArea(Image* area, const TarvADConfig& config) {
  if (!area) return;
  core::Transform& t = area->GetTransform();
  t.SetSizeDelta({static_cast<float>(config.closeBtnWidth), static_cast<float>(config.closeBtnHeight)});
  // The sign of closePosY turns round, since positions here grow upwards: a closePosY of 20 gives
  // y = -20, which is 20 units down.
  t.SetAnchoredPosition({static_cast<float>(config.closePosX), -static_cast<float>(config.closePosY)});
  // Colour (0, 255, 34, 120) in units where 1 is full: every channel but red
  // saturates, so the test colour is opaque cyan.
  area->color = core::Color{0, 1, 1, config.isTest ? 1.0f : 0.0f};
}

// True means that the view may open, not that a picture has loaded. False makes Fill refuse the
// advertisement, so no show is reported.
bool NativeAdViewBase::ShowCreative(const TarvNaviteAdItem& item) {
  const Parts p = Layout();
  const std::vector<std::string>& urls = item.imgUrlList;
  Creative kind = CreativeOf(item.creativeType);
  // These three kinds read urls[0] below, so the list must not be empty. Three pictures has its
  // own test further down, and texts alone need no address.
  bool needsFirst = kind == Creative::BigPicture || kind == Creative::Video || kind == Creative::SmallPicture;
  if (needsFirst && urls.empty()) {
    Log::Warning("native ad: no picture address in the advertisement");
    return false;
  }
  switch (kind) {
    case Creative::TextsOnly:
      return true;
    case Creative::BigPicture:
      // An empty address in the list is a different case from an empty list: the advertisement is
      // refused without a warning.
      if (urls[0].empty()) return false;
      // The group is shown without waiting for the download, so it may be seen before its picture
      // is there.
      DownloadPicture(urls[0], p.image);
      core::Show(p.imageGroup, true);
      return true;
    case Creative::Video:
      if (urls[0].empty()) return false;
      DownloadPicture(urls[0], p.video);
      core::Show(p.videoGroup, true);
      return true;
    case Creative::SmallPicture:
      if (urls[0].empty()) return true;  // texts only
      DownloadPicture(urls[0], p.smallImage);
      core::Show(p.smallGroup, true);
      return true;
    case Creative::ThreePictures:
      if (urls.empty()) {
        Log::Warning("native ad: no picture address in the advertisement");
        return false;
      }
      if (p.threeOwn) DownloadPicture(urls[0], p.threeOwn);
      if (p.threeImages) {
        // With everyThree, two addresses and three images load two pictures, and the third image
        // stays cleared. Without it at most one image is filled, from urls[0], which the test
        // above has made sure exists.
        size_t n = p.everyThree ? std::min(urls.size(), p.threeImages->size()) : std::min<size_t>(1, p.threeImages->size());
        for (size_t i = 0; i < n; ++i) DownloadPicture(urls[i], (*p.threeImages)[i]);
      }
      core::Show(p.threeGroup, true);
      return true;
  }
  return true;
}

// ---- full view -----------------------------------------------------------------

ADCanvasInfo::ADCanvasInfo()
    : NativeAdViewBase({AdReports::Show, AdReports::Click, AdReports::Close, AdReports::Download, true, false}) {}

// Sets the scaler's reference size once, from the screen as it is when the view starts. Without a
// scaler above the view nothing is changed.
void ADCanvasInfo::Start() {
  core::CanvasScaler* scaler = Object().GetComponentInParent<core::CanvasScaler>();
  if (!scaler) return;
  core::Vector2 screen = core::Device::ScreenSize();
  scaler->uiScaleMode = core::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // The comparison is strict, so a square screen gets the upright settings.
  if (screen.x > screen.y) {
    scaler->referenceResolution = {1024, 576};
    scaler->matchWidthOrHeight = 1;
  } else {
    scaler->referenceResolution = {576, 1024};
    scaler->matchWidthOrHeight = 0;
  }
}

NativeAdViewBase::Parts ADCanvasInfo::Layout() const {
  Parts p;
  p.group = NativeAd;
  p.source = AdSourceText;
  p.title = AdTitle;
  p.imageGroup = AdImageGroup;
  p.image = AdImage;
  p.smallGroup = AdSmallGroup;
  p.smallImage = AdSmallImage;
  // AdThreeGroup is itself an image: its object serves as the group to show or hide, and the image
  // takes the first picture. The test keeps an unset reference from being followed.
  p.threeGroup = AdThreeGroup ? Ref<SceneObject>(&AdThreeGroup->Object()) : Ref<SceneObject>();
  p.threeOwn = AdThreeGroup;
  // Points into this view, so the parts must not be kept longer than the view lives.
  p.threeImages = &AdThreeImages;
  p.everyThree = true;
  p.videoGroup = AdVideoGroup;
  p.video = Advideo;
  return p;
}

void ADCanvasInfo::ResetOwn() { SetText(AdBtnText, ""); }

bool ADCanvasInfo::Fill(const TarvNaviteAdData& adInfo, const TarvNaviteAdItem& item) {
  SetText(AdBtnText, item.clickBtnTxt);
  PlaceCloseArea(AdCloseBtn.Get(), adInfo.config);
  if (!ShowCreative(item)) return false;
  // The outer object is shown last, once a layout has been accepted.
  core::Show(NativeAd, true);
  return true;
}

// ---- icon view -----------------------------------------------------------------

ADCanvasIconInfo::ADCanvasIconInfo()
    : NativeAdViewBase({AdReports::IconShow, AdReports::IconClick, AdReports::IconClose, AdReports::IconDownload, false,
                        true}) {}

NativeAdViewBase::Parts ADCanvasIconInfo::Layout() const {
  Parts p;
  p.group = Icon_NativeGroup;
  p.source = Icon_AdSourceText;
  p.title = Icon_AdTitle;
  p.imageGroup = Icon_AdImageGroup;
  p.image = Icon_AdImage;
  p.smallGroup = Icon_AdSmallGroup;
  p.smallImage = Icon_AdSmallImage;
  p.threeGroup = Icon_AdThreeGroup;
  p.threeImages = &Icon_AdThreeImages;
  // threeOwn stays unset in this layout, so of three pictures only the first image in the list is
  // filled.
  p.everyThree = false;
  p.videoGroup = Icon_AdVideoGroup;
  p.video = Icon_Advideo;
  return p;
}

// Both the small and the full form are hidden, so that the form used last does not stay beside the
// one Fill shows next.
void ADCanvasIconInfo::ResetOwn() {
  core::Show(Icon_miniAD, false);
  core::Show(Icon_NativeAd, false);
  ClearPicture(Icon_miniAdImage);
}

// Places the icon by the edges that the advertisement names. The result is an anchor on the screen
// and an offset of the rectangle's centre from it, kept within bounds before it is written.
void ADCanvasIconInfo::positionAssay(core::Transform& source, const TarvIconAd& adIcon) {
  core::Vector2 size = source.RectSize();
  float hw = size.x / 2, hh = size.y / 2;
  float h = static_cast<float>(adIcon.horizontal_num), v = static_cast<float>(adIcon.vertical_num);
  // The values for any word other than the four tested below: the anchor sits in the middle and
  // the numbers are used as plain offsets.
  float ax = 0.5f, ay = 0.5f, x = h, y = v;
  // A rectangle 100 wide with horizontal_num 10 gets x = 50 + 10 = 60 from the left edge, leaving
  // a gap of 10; on the right it gets -60. Half the size is added because the offset is taken to
  // the centre.
  if (adIcon.horizontal == "left") { ax = 0; x = hw + h; }
  else if (adIcon.horizontal == "right") { ax = 1; x = -(hw + h); }
  if (adIcon.vertical == "top") { ay = 1; y = -(hh + v); }
  else if (adIcon.vertical == "bottom") { ay = 0; y = hh + v; }

  // The screen in the units the rectangle is laid out in (its canvas's).
  core::Vector2 screen = core::Device::ScreenSize();
  if (core::Canvas* canvas = core::Canvas::Of(source.Object())) {
    // The layout is brought up to date for this screen first, so that the canvas size read next
    // belongs to it. Without a canvas the screen size itself is used.
    canvas->ApplyLayout(screen);
    screen = canvas->GetTransform().RectSize();
  }
  // On a screen 1024 wide with a half width of 50, room is 974: an x of 1000 becomes 974 and -1000
  // becomes -974. Measured from an edge, that puts the far side of the rectangle exactly on the
  // opposite edge.
  auto clamp = [](float p, float extent, float half) {
    float room = extent - half;
    if (p > 0 && p > room) return room;
    if (p <= 0 && room < -p) return -room;
    return p;
  };
  x = clamp(x, screen.x, hw);
  y = clamp(y, screen.y, hh);

  core::LayoutRect& l = source.Layout();
  // Both anchors are the same point, so the offset moves the rectangle and does not stretch it.
  l.anchorMin = l.anchorMax = {ax, ay};
  l.anchoredPosition = {x, y};
}

bool ADCanvasIconInfo::Fill(const TarvNaviteAdData& adInfo, const TarvNaviteAdItem& item) {
  // Both forms are placed, although only one of them is shown below.
  if (SceneObject* o = Icon_NativeAd.Get()) positionAssay(o->GetTransform(), adInfo.icon);
  if (SceneObject* o = Icon_miniAD.Get()) positionAssay(o->GetTransform(), adInfo.icon);
  // Type 2 alone selects the small form; any other number gives the full one.
  bool mini = adInfo.icon.type == 2;
  PlaceCloseArea(mini ? Icon_miniAdCloseBtn.Get() : Icon_AdCloseBtn.Get(), adInfo.config);
  if (mini) {
    // The small form prefers the icon address and falls back on the first picture address; it is
    // refused when the icon is empty and the list has none.
    std::string url = item.icon;
    if (url.empty()) {
      if (item.imgUrlList.empty()) {
        Fail("native ad: no picture address in the advertisement");
        return false;
      }
      url = item.imgUrlList.front();
    }
    DownloadPicture(url, Icon_miniAdImage);
    core::Show(Icon_miniAD, true);
  } else {
    if (!ShowCreative(item)) return false;
    core::Show(Icon_NativeAd, true);
  }
  core::Show(Icon_NativeGroup, true);
  return true;
}

// Switches the outer group only. The form inside and its pictures stay as they were, so switching
// back on brings the same advertisement back, with no report.
void ADCanvasIconInfo::setIconShow(bool type) { core::Show(Icon_NativeGroup, type); }

// ---- mask ----------------------------------------------------------------------

void JADMask::Start() { core::Show(View, false); }

// Hides View whatever the text says, just as Start does; the hideMask hook relies on this.
void JADMask::Show(std::string_view) { core::Show(View, false); }

// ---- the receiver's hooks ----------------------------------------------------

namespace {

template <class T>
T* FindView() {
  return SceneObject::FindObjectOfType<T>(true);
}

template <class T>
NativeAdResult ShowIn(std::string_view json) {
  // The text is read before a view is looked for, so a bad text gives NoRecord even when the scene
  // has no view. Shown means that the view received the record; the view may still have refused
  // it, for example for a code other than 200.
  TarvNaviteAdData data;
  std::string error;
  if (!ReadNativeAdData(json, data, &error)) {
    Log::Warning("native advertisement not read: " + error.substr(0, 200));
    return NativeAdResult::NoRecord;
  }
  T* view = FindView<T>();
  if (!view) return NativeAdResult::NoView;
  view->showNativeAD(data);
  return NativeAdResult::Shown;
}

}  // namespace

// Each hook looks its view up when called and keeps no pointer, so the hooks stay usable when the
// scene changes. The yes-or-no hooks answer whether a view was found.
NativeAdViews CanvasViews() {
  NativeAdViews h;
  h.showNative = &ShowIn<ADCanvasInfo>;
  h.showIcon = &ShowIn<ADCanvasIconInfo>;
  h.closeNative = [] {
    ADCanvasInfo* v = FindView<ADCanvasInfo>();
    // Uses the close that does not report, so the host is not told of a close it asked for itself.
    if (v) v->onCallNativeClose();
    return v != nullptr;
  };
  h.closeIcon = [] {
    ADCanvasIconInfo* v = FindView<ADCanvasIconInfo>();
    if (v) v->onCallNativeClose();
    return v != nullptr;
  };
  h.setIconShow = [](bool show) {
    ADCanvasIconInfo* v = FindView<ADCanvasIconInfo>();
    if (v) v->setIconShow(show);
    return v != nullptr;
  };
  h.hideMask = [] {
    JADMask* m = FindView<JADMask>();
    if (m) m->Show("");
    return m != nullptr;
  };
  return h;
}

// ---- data files ------------------------------------------------------------------

namespace {

// What the views' templates may call, the same for both.
template <class View>
void DescribeViewMethods(core::TypeBuilder<View>& t) {
  // These names, like the field names below, are the text that data files refer to, so renaming
  // one here means changing the templates as well.
  t.Method("onNativeClose", &View::onNativeClose);
  t.Method("clickNativeBtn", &View::clickNativeBtn);
  t.Method("onNativeDownload", &View::onNativeDownload);
  t.Method("clickNativeCloseBg", &View::clickNativeCloseBg);
  t.Method("clickNativeTextGroup", &View::clickNativeTextGroup);
  t.Method("Func", &View::Func);
}

}  // namespace

void ADCanvasInfo::Describe(core::TypeBuilder<ADCanvasInfo>& t) {
  t.Field("NativeAd", &ADCanvasInfo::NativeAd);
  t.Field("AdImageGroup", &ADCanvasInfo::AdImageGroup);
  t.Field("AdImage", &ADCanvasInfo::AdImage);
  t.Field("AdTextGroup", &ADCanvasInfo::AdTextGroup);
  t.Field("AdSmallGroup", &ADCanvasInfo::AdSmallGroup);
  t.Field("AdSmallImage", &ADCanvasInfo::AdSmallImage);
  t.Field("AdThreeGroup", &ADCanvasInfo::AdThreeGroup);
  t.Field("AdThreeImages", &ADCanvasInfo::AdThreeImages);
  t.Field("AdVideoGroup", &ADCanvasInfo::AdVideoGroup);
  t.Field("Advideo", &ADCanvasInfo::Advideo);
  t.Field("AdCloseBtn", &ADCanvasInfo::AdCloseBtn);
  t.Field("AdCloseIcon", &ADCanvasInfo::AdCloseIcon);
  t.Field("AdBtn", &ADCanvasInfo::AdBtn);
  t.Field("AdBtnText", &ADCanvasInfo::AdBtnText);
  t.Field("AdSourceText", &ADCanvasInfo::AdSourceText);
  t.Field("AdTitle", &ADCanvasInfo::AdTitle);
  DescribeViewMethods(t);
}

void ADCanvasIconInfo::Describe(core::TypeBuilder<ADCanvasIconInfo>& t) {
  t.Field("Icon_NativeGroup", &ADCanvasIconInfo::Icon_NativeGroup);
  t.Field("Icon_miniAD", &ADCanvasIconInfo::Icon_miniAD);
  t.Field("Icon_miniAdImage", &ADCanvasIconInfo::Icon_miniAdImage);
  t.Field("Icon_miniAdCloseBtn", &ADCanvasIconInfo::Icon_miniAdCloseBtn);
  t.Field("Icon_miniAdCloseIcon", &ADCanvasIconInfo::Icon_miniAdCloseIcon);
  t.Field("Icon_NativeAd", &ADCanvasIconInfo::Icon_NativeAd);
  t.Field("Icon_AdImageGroup", &ADCanvasIconInfo::Icon_AdImageGroup);
  t.Field("Icon_AdImage", &ADCanvasIconInfo::Icon_AdImage);
  t.Field("Icon_AdTextGroup", &ADCanvasIconInfo::Icon_AdTextGroup);
  t.Field("Icon_AdSmallGroup", &ADCanvasIconInfo::Icon_AdSmallGroup);
  t.Field("Icon_AdSmallImage", &ADCanvasIconInfo::Icon_AdSmallImage);
  t.Field("Icon_AdThreeGroup", &ADCanvasIconInfo::Icon_AdThreeGroup);
  t.Field("Icon_AdThreeImages", &ADCanvasIconInfo::Icon_AdThreeImages);
  t.Field("Icon_AdVideoGroup", &ADCanvasIconInfo::Icon_AdVideoGroup);
  t.Field("Icon_Advideo", &ADCanvasIconInfo::Icon_Advideo);
  t.Field("Icon_AdCloseBtn", &ADCanvasIconInfo::Icon_AdCloseBtn);
  t.Field("Icon_AdCloseIcon", &ADCanvasIconInfo::Icon_AdCloseIcon);
  t.Field("Icon_AdSourceText", &ADCanvasIconInfo::Icon_AdSourceText);
  t.Field("Icon_AdTitle", &ADCanvasIconInfo::Icon_AdTitle);
  DescribeViewMethods(t);
}

void JADMask::Describe(core::TypeBuilder<JADMask>& t) { t.Field("View", &JADMask::View); }

}  // namespace host
