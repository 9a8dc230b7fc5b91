#pragma once
// A self-contained seven-day sign-in view: seven dated records stored as
// JSON under "SignInArr". The player ticks today or any earlier day; each
// tick is reported through m_Action and nothing is credited here. A fully
// ticked week is replaced by a new one once its last day has passed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Registry.h"
#include "core/math/Math.h"
#include "core/render/Sprite.h"
#include "core/scene/Event.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"
#include "core/util/Json.h"
#include "host/UIManagerTarv.h"

namespace shell {

// One day of the view.
struct SignInDate {
  std::string dateVal;  // yyyy-MM-dd
  bool sign = false;
};
MAKEOVER_JSON_RECORD(SignInDate, JsonField("dateVal", &SignInDate::dateVal), JsonField("sign", &SignInDate::sign));

// Wraps a list so that it is stored as {"target":[...]}.
template <class T>
struct Serialization {
  std::vector<T> target;
  const std::vector<T>& ToList() const { return target; }
};
template <class T>
auto MakeoverJsonFields(std::type_identity<Serialization<T>>) {
  return std::tuple{core::JsonField("target", &Serialization<T>::target)};
}

// Appearance of one day set in the view's template; only Bg and BgColor are
// used.
struct SignInData {
  std::shared_ptr<core::Sprite> Bg;
  core::Color BgColor{0, 0, 0, 0};
  std::shared_ptr<core::Sprite> NowBg;
  core::Color NowBgColor{0, 0, 0, 0};
  std::shared_ptr<core::Sprite> TextBg, TigBg, ComBg, ComIcon;
};

// One day item; its properties show what they are set to.
class SignInItem : public core::Component {
 public:
  static void Describe(core::TypeBuilder<SignInItem>& t);
  core::Ref<core::SceneObject> ItemBg;
  core::Ref<core::SceneObject> ItemNowBg;
  core::Ref<core::SceneObject> ItemIcon;
  core::Ref<core::SceneObject> ItemTigGroup;
  core::Ref<core::Text> ItemTigText;
  core::Ref<core::SceneObject> ItemTextGroup;
  core::Ref<core::Text> ItemText;
  core::Ref<core::SceneObject> ItemComGroup;
  core::Ref<core::SceneObject> ItemComIcon;
  core::Ref<core::Text> ItemNumText;

  std::shared_ptr<core::Sprite> Bg() const;
  void Bg(std::shared_ptr<core::Sprite> v);
  void BgColor(core::Color v);
  int index() const { return index_; }
  void index(int v);
  int num() const { return num_; }
  void num(int v);
  bool isClick() const { return isClick_; }
  void isClick(bool v);
  bool isNow() const { return isNow_; }
  void isNow(bool v);
  bool isRepair() const { return isRepair_; }
  void isRepair(bool v) { isRepair_ = v; }
  bool isSignIn() const { return isSignIn_; }
  void isSignIn(bool v);
  void openSingIn() { isSignIn(true); }

 private:
  core::Image* BgImage() const;
  int index_ = 0, num_ = 0;
  bool isClick_ = false, isNow_ = false, isRepair_ = false, isSignIn_ = false;
};

class SignViewInfo : public host::UIManagerTarv {
 public:
  static void Describe(core::TypeBuilder<SignViewInfo>& t);
  core::Ref<core::SceneObject> GroupView;
  core::Ref<core::Image> MaskBg;
  core::Ref<core::SceneObject> ViewBg;
  core::Ref<core::Text> Title;
  core::Ref<core::Button> CloseBtn;
  core::Ref<core::SceneObject> SignInMain;
  core::Ref<core::SceneObject> TopSixGroup;  // items of days 1 to 6
  core::Ref<core::SceneObject> FinalGroup;   // item of day 7
  std::string TopSixItem;                    // item templates, by path
  std::string FinalItem;
  std::string SetSignTitle = "签到领好礼";
  std::string SetSignTitleEN = "Sign in and receive gifts";
  std::vector<SignInData> customList;
  std::vector<int> rewardNums;  // the number each day's item shows, when set
  // The grid the items of days 1 to 6 are laid out in (the engine has no
  // layout groups): columns, and the distance between two item centres.
  int topSixColumns = 3;
  core::Vector2 topSixSpacing{260, 300};
  core::Event<int, bool> m_Action;  // day number, whether it was today
  std::vector<SignInDate> SignDateList;
  int SignNum = 0;  // whole days from the first record's day to today

  static constexpr std::string_view kKey = "SignInArr";
  static constexpr int kDays = 7;

  void Start() override;
  void localSignInit();
  void Init();
  bool IsToday(std::string_view inputDate) const;
  void Show();
  void Hide();

  // The stored list: empty when nothing (or nothing readable) is stored.
  std::vector<SignInDate> localSignInData() const;
  void localSignInData(const std::vector<SignInDate>& list);

  // The items built by Init, day 1 first.
  std::vector<core::Ref<SignInItem>> items;

 private:
  void Tick(SignInItem* item);
  core::Vector2 GridPosition(int i) const;
  bool built_ = false;
};

// Writes every tick the view reports to the log.
class SetSignIn : public core::Component {
 public:
  static void Describe(core::TypeBuilder<SetSignIn>& t);
  core::Ref<SignViewInfo> view;  // empty: the view on this object or above

  void Start() override;
  void onShow(int value, bool isSignIn);
};

}  // namespace shell

namespace core {
template <>
struct FieldCodec<shell::SignInData> {
  static bool Read(const Json& j, shell::SignInData& out, FieldContext& ctx, std::string& err);
};
}  // namespace core
