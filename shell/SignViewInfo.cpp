/*
 * Shows a seven-day sign-in view whose records carry their own dates and are stored together as
 * one JSON text. Start loads or creates the week in SignDateList, then Init builds an item per
 * record and opens the unsigned ones up to today for tapping. A tap goes through Tick, which marks
 * the record, raises m_Action and saves the whole list; SetSignIn listens to that action and logs
 * the result. The list must be filled before Init runs. The codec at the top reads the pictures
 * and colours a day can be given.
 */
#include "shell/SignViewInfo.h"

#include <algorithm>

#include "core/data/DataFile.h"
#include "core/platform/Device.h"
#include "core/store/Preferences.h"
#include "core/time/Calendar.h"
#include "core/time/Time.h"
#include "core/ui/Canvas.h"
#include "core/util/Log.h"
#include "core/scene/Show.h"
#include "services/MusicManager.h"
#include "host/AdShow.h"
#include "shell/SignDate.h"

namespace core {

// Reads one day's look. Each key is optional, and a missing one leaves its field as it was. The
// first bad value stops the reading and its key is put before the message, as in "BgColor: ...".
// Fields read before the failure stay set in out.
bool FieldCodec<shell::SignInData>::Read(const Json& j, shell::SignInData& out, FieldContext& ctx,
                                         std::string& err) {
  if (!j.is_object()) {
    err = "expected an object of day settings";
    return false;
  }
  auto picture = [&](const char* key, std::shared_ptr<Sprite>& field) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!FieldCodec<std::shared_ptr<Sprite>>::Read(*it, field, ctx, err)) {
      err = std::string(key) + ": " + err;
      return false;
    }
    return true;
  };
  auto colour = [&](const char* key, Color& field) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!ReadColor(*it, field, err)) {
      err = std::string(key) + ": " + err;
      return false;
    }
    return true;
  };
  return picture("Bg", out.Bg) && colour("BgColor", out.BgColor) && picture("NowBg", out.NowBg) &&
         colour("NowBgColor", out.NowBgColor) && picture("TextBg", out.TextBg) && picture("TigBg", out.TigBg) &&
         picture("ComBg", out.ComBg) && picture("ComIcon", out.ComIcon);
}

}  // namespace core

namespace shell {

void SignInItem::Describe(core::TypeBuilder<SignInItem>& t) {
  t.Field("ItemBg", &SignInItem::ItemBg);
  t.Field("ItemNowBg", &SignInItem::ItemNowBg);
  t.Field("ItemIcon", &SignInItem::ItemIcon);
  t.Field("ItemTigGroup", &SignInItem::ItemTigGroup);
  t.Field("ItemTigText", &SignInItem::ItemTigText);
  t.Field("ItemTextGroup", &SignInItem::ItemTextGroup);
  t.Field("ItemText", &SignInItem::ItemText);
  t.Field("ItemComGroup", &SignInItem::ItemComGroup);
  t.Field("ItemComIcon", &SignInItem::ItemComIcon);
  t.Field("ItemNumText", &SignInItem::ItemNumText);
}

void SignViewInfo::Describe(core::TypeBuilder<SignViewInfo>& t) {
  t.Inherit<host::UIManagerTarv>();
  t.Field("GroupView", &SignViewInfo::GroupView);
  t.Field("MaskBg", &SignViewInfo::MaskBg);
  t.Field("ViewBg", &SignViewInfo::ViewBg);
  t.Field("Title", &SignViewInfo::Title);
  t.Field("CloseBtn", &SignViewInfo::CloseBtn);
  t.Field("SignInMain", &SignViewInfo::SignInMain);
  t.Field("TopSixGroup", &SignViewInfo::TopSixGroup);
  t.Field("FinalGroup", &SignViewInfo::FinalGroup);
  t.Field("TopSixItem", &SignViewInfo::TopSixItem);
  t.Field("FinalItem", &SignViewInfo::FinalItem);
  t.Field("SetSignTitle", &SignViewInfo::SetSignTitle);
  t.Field("SetSignTitleEN", &SignViewInfo::SetSignTitleEN);
  t.Field("customList", &SignViewInfo::customList);
  t.Field("rewardNums", &SignViewInfo::rewardNums);
  t.Field("topSixColumns", &SignViewInfo::topSixColumns);
  t.Field("topSixSpacing", &SignViewInfo::topSixSpacing);
  t.Method("Show", &SignViewInfo::Show);
  t.Method("Hide", &SignViewInfo::Hide);
}

void SetSignIn::Describe(core::TypeBuilder<SetSignIn>& t) { t.Field("view", &SetSignIn::view); }

namespace {

std::string TrueFalse(bool v) { return v ? "True" : "False"; }


}  // namespace

// ---- SignInItem ------------------------------------------------------------

core::Image* SignInItem::BgImage() const {
  // Null when the object is unset or has no Image; the background accessors then do nothing or
  // return null.
  core::SceneObject* bg = ItemBg.Get();
  return bg ? bg->GetComponent<core::Image>() : nullptr;
}

std::shared_ptr<core::Sprite> SignInItem::Bg() const {
  core::Image* img = BgImage();
  return img ? img->sprite : nullptr;
}

void SignInItem::Bg(std::shared_ptr<core::Sprite> v) {
  if (core::Image* img = BgImage()) {
    img->SetSprite(std::move(v));
    // The picture is drawn in one piece at its own proportions, whatever the template's image was
    // set to.
    img->type = core::ImageType::Simple;
    img->preserveAspect = true;
  }
}

void SignInItem::BgColor(core::Color v) {
  if (core::Image* img = BgImage()) img->color = v;
}

// The number is the day counted from 1; Tick later subtracts 1 from it to find the record.
void SignInItem::index(int v) {
  index_ = v;
  std::string n = std::to_string(v);
  if (core::Text* t = ItemText.Get()) t->SetText(host::AdShow::AdFanYi("第" + n + "天", "Day " + n));
}

void SignInItem::num(int v) {
  num_ = v;
  if (core::Text* t = ItemNumText.Get()) t->SetText(std::to_string(v));
}

// Opens or closes the item for tapping: the prompt, the number text and the button change
// together.
void SignInItem::isClick(bool v) {
  isClick_ = v;
  core::Show(ItemTigGroup, v);
  if (core::Text* t = ItemNumText.Get()) t->Object().SetActive(v);
  if (auto* b = Object().GetComponent<core::Button>()) b->interactable = v;
  core::SceneObject* tig = ItemTigGroup.Get();
  core::Log::Debug("点击" + TrueFalse(v) + " :" + TrueFalse(tig && tig->ActiveSelf()));
}

// Init calls this for reached days only. It also words the prompt and sets isRepair_ to the
// opposite, so an earlier day counts as a make-up whether or not it has been signed.
void SignInItem::isNow(bool v) {
  isNow_ = v;
  core::Show(ItemNowBg, v);
  core::Show(ItemBg, !v);
  core::Log::Debug("是否是今日" + TrueFalse(v));
  if (core::Text* t = ItemTigText.Get())
    t->SetText(v ? host::AdShow::AdFanYi("点击签到", "Sign in") : host::AdShow::AdFanYi("点击补签", "Make up"));
  isRepair_ = !v;
}

// The done mark and the prompt exclude each other. isClick switches the prompt and the number text
// as well, so whichever of the two setters runs last decides what is seen.
void SignInItem::isSignIn(bool v) {
  isSignIn_ = v;
  core::Log::Debug("这里么？？？" + TrueFalse(v));
  core::Show(ItemComGroup, v);
  core::Show(ItemTigGroup, !v);
  if (core::Text* t = ItemNumText.Get()) t->Object().SetActive(!v);
}

// ---- SignViewInfo ----------------------------------------------------------

void SignViewInfo::Start() {
  // Only a scaler of the view's own canvas is fitted: the shared panel
  // canvas is not this view's to change.
  if (auto* scaler = Object().GetComponent<core::CanvasScaler>()) {
    core::Vector2 screen = core::Device::ScreenSize();
    // A square screen takes the upright layout, as only a greater width passes the test.
    if (screen.x > screen.y) {
      scaler->referenceResolution = {1024, 576};
      scaler->matchWidthOrHeight = 1;
    } else {
      scaler->referenceResolution = {576, 1024};
      scaler->matchWidthOrHeight = 0;
    }
  }
  // The order matters: Init makes items only for records already in SignDateList.
  localSignInit();
  Init();
}

// Returns either a full week in which each date can be parsed or an empty list, so callers need to
// test for empty only. Missing text, unreadable text and a wrong number of days all end as empty,
// and localSignInit then writes a new week in their place.
std::vector<SignInDate> SignViewInfo::localSignInData() const {
  std::string text = core::Preferences::GetString(kKey, "");
  if (text.empty()) return {};
  Serialization<SignInDate> stored;
  std::string error;
  if (!core::FromJsonText(text, stored, &error)) {
    core::Log::Warning("SignViewInfo: the stored week cannot be read (" + error + "); a new week starts");
    return {};
  }
  bool whole = stored.target.size() == static_cast<size_t>(kDays) &&
               std::all_of(stored.target.begin(), stored.target.end(),
                           [](const SignInDate& d) { return SignDate::ParseExact(d.dateVal).has_value(); });
  if (!whole) {
    core::Log::Warning("SignViewInfo: the stored week is not seven dated days; a new week starts");
    return {};
  }
  return stored.target;
}

void SignViewInfo::localSignInData(const std::vector<SignInDate>& list) {
  Serialization<SignInDate> wrapper{list};
  std::string text = core::ToJsonText(wrapper);
  core::Preferences::SetString(kKey, text);
  core::Preferences::Save();
  core::Log::Debug("保存成功？" + text);
}

// Keeps the stored week or replaces it. A readable week gives way to a new one only when all its
// days are ticked; one with open days stays, however old, so that they can still be made up.
void SignViewInfo::localSignInit() {
  core::LocalDateTime today = core::Time::LocalNow();
  SignDateList = localSignInData();
  if (!SignDateList.empty()) {
    bool allTicked = std::all_of(SignDateList.begin(), SignDateList.end(), [](const SignInDate& d) { return d.sign; });
    // A week completed on its last date stays on show until the next day. Without the date test,
    // opening the view again on day seven would begin a new week at once and offer a second
    // sign-in for the same day.
    if (allTicked && !IsToday(SignDateList.back().dateVal)) {
      SignDateList.clear();  // a new week begins
    } else {
      // With day 1 on 2024-12-17 and today 2024-12-19 this gives 2, so items 0, 1 and 2 are
      // reachable. The parse result needs no check: localSignInData lets through only lists whose
      // dates it could read.
      SignNum = core::Calendar::DaysBetween(*SignDate::ParseExact(SignDateList.front().dateVal), today);
      return;
    }
  }
  // All seven dates are fixed in advance from today, so a week begun on 2024-12-29 ends with
  // 2025-01-04.
  for (int i = 0; i < kDays; ++i) {
    SignInDate d{SignDate::Text(core::Calendar::AddDays(today, i)), false};
    if (i > 0) core::Log::Debug(d.dateVal);
    SignDateList.push_back(std::move(d));
  }
  localSignInData(SignDateList);
}

void SignViewInfo::Init() {
  UIManagerTarv::Init(GroupView.Get(), MaskBg.Get());
  if (core::Text* t = Title.Get()) t->SetText(host::AdShow::AdFanYi(SetSignTitle, SetSignTitleEN));
  // The close button outlives a rebuild of the items, so it is wired once however often Init runs.
  if (!built_) {
    built_ = true;
    if (core::Button* b = CloseBtn.Get())
      b->onClick.Subscribe(*this, [this] {
        services::MusicManager::PlayClick();
        Hide();
      });
  }
  for (auto& old : items)
    if (SignInItem* it = old.Get()) core::SceneObject::Destroy(&it->Object());
  // The old objects were destroyed above; clearing the list keeps a repeated Init from appending
  // to the handles of the earlier set.
  items.clear();

  for (int i = 0; i < kDays && static_cast<size_t>(i) < SignDateList.size(); ++i) {
    // Day seven has a group and a template of its own; the first six share the grid.
    const bool last = i == kDays - 1;
    core::SceneObject* parent = last ? FinalGroup.Get() : TopSixGroup.Get();
    std::string error;
    core::SceneObject* obj = core::Templates::Instantiate(last ? FinalItem : TopSixItem, parent, &error);
    SignInItem* item = obj ? obj->GetComponent<SignInItem>() : nullptr;
    if (!item) {
      // A day that fails is logged and left out while the others are still built, so items can be
      // shorter than SignDateList and a position in it need not match the day number.
      core::Log::Error("SignViewInfo: no day item: " + (obj ? "its template has no SignInItem" : error));
      if (obj) core::SceneObject::Destroy(obj);
      continue;
    }
    obj->GetTransform().SetLocalScale({1, 1, 1});
    obj->GetTransform().SetAnchoredPosition(last ? core::Vector2{0, 0} : GridPosition(i));
    item->index(i + 1);
    // The reward and custom lists may be shorter than seven; days beyond their end keep the number
    // and look of the template.
    if (static_cast<size_t>(i) < rewardNums.size()) item->num(rewardNums[static_cast<size_t>(i)]);
    if (static_cast<size_t>(i) < customList.size()) {
      const SignInData& custom = customList[static_cast<size_t>(i)];
      if (custom.Bg) item->Bg(custom.Bg);
      const core::Color& c = custom.BgColor;
      // All four channels at zero stand for no colour given, and the template's colour remains.
      // Black therefore needs a non-zero alpha to take effect.
      if (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0) item->BgColor(c);
    }
    const SignInDate& record = SignDateList[static_cast<size_t>(i)];
    // isSignIn comes first because it shows the prompt on each unsigned day, and isClick(false)
    // then hides it. A day ahead stays in this closed state; the block below opens reached days.
    item->isSignIn(record.sign);
    item->isClick(false);
    item->isRepair(false);
    // Once the week's dates have passed, SignNum exceeds 6 and all seven days get in here. None of
    // them is today any more, so the open ones are offered as make-ups.
    if (SignNum >= i) {
      core::Log::Debug("当前编号：" + std::to_string(i));
      item->isNow(IsToday(record.dateVal));
      if (!record.sign) {
        item->isClick(true);
        core::Log::Debug(obj->Path() + "??????");
        // The handler keeps a Ref and looks the item up at the moment of the tap, since a repeated
        // Init destroys the items.
        core::Ref<SignInItem> ref(item);
        if (auto* b = obj->GetComponent<core::Button>())
          b->onClick.Subscribe(*item, [this, ref] {
            if (SignInItem* it = ref.Get()) Tick(it);
          });
      }
    }
    items.emplace_back(item);
  }
}

// Centres the six-day grid on the origin of its group, first row at the highest y. With 3 columns
// there are (6 + 2) / 3 = 2 rows; item 0 lands at -1 and +0.5 spacings, item 4 at 0 and -0.5.
core::Vector2 SignViewInfo::GridPosition(int i) const {
  // The column count is a described field and divides below, so 0 must not get through.
  const int cols = std::max(1, topSixColumns);
  const int rows = (kDays - 1 + cols - 1) / cols;
  const int col = i % cols, row = i / cols;
  return {(static_cast<float>(col) - static_cast<float>(cols - 1) / 2) * topSixSpacing.x,
          (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * topSixSpacing.y};
}

void SignViewInfo::Tick(SignInItem* item) {
  core::Log::Debug("点击了？？？？？");
  // Day 3 is record 2. An index of 0 would wrap to a huge value and be stopped by the size test
  // that follows.
  size_t at = static_cast<size_t>(item->index() - 1);
  if (at >= SignDateList.size() || SignDateList[at].sign) return;  // a second tap on the same day
  services::MusicManager::PlayClick();
  item->openSingIn();
  item->isClick(false);
  // Set before the action is raised, so listeners run with the day already ticked in memory. The
  // store is written after they return.
  SignDateList[at].sign = true;
  core::Log::Debug(SignDateList[at].dateVal);
  // The second value tells the two cases apart: true for today's sign-in, false for the make-up of
  // an earlier day.
  m_Action.Raise(item->index(), item->isNow());
  localSignInData(SignDateList);
}

// Text that cannot be read counts as not today rather than as an error. Only the calendar day is
// compared, so the time of day plays no part.
bool SignViewInfo::IsToday(std::string_view inputDate) const {
  core::LocalDateTime now = core::Time::LocalNow();
  core::Log::Debug(SignDate::Text(now));
  auto d = SignDate::Parse(inputDate);
  return d && core::Calendar::SameDay(*d, now);
}

void SignViewInfo::Show() { UIManagerTarv::Show(host::Jtran::Zoom); }
void SignViewInfo::Hide() { UIManagerTarv::Hide(host::Jtran::Zoom); }

// ---- SetSignIn -------------------------------------------------------------

void SetSignIn::Start() {
  // An assigned view wins over one found among the parents. With neither, a warning is logged and
  // nothing is subscribed.
  SignViewInfo* v = view.Get();
  if (!v) v = Object().GetComponentInParent<SignViewInfo>();
  if (!v) {
    core::Log::Warning("SetSignIn on " + Object().Path() + ": no sign-in view to listen to");
    return;
  }
  v->m_Action.Subscribe(*this, [this](int value, bool isSignIn) { onShow(value, isSignIn); });
}

// The value is the day number counted from 1, as Tick passes on the item's index; false selects
// the make-up wording.
void SetSignIn::onShow(int value, bool isSignIn) {
  core::Log::Info("第 " + std::to_string(value) + " 天" + (isSignIn ? "签到" : "补签") + "成功");
}

}  // namespace shell
