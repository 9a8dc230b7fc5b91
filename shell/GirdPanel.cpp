/*
 * Runs a board of covered cells, each with a fixed prize that can be won once. Preferences keep a
 * 1 under Key(id) for a won cell; dwIds is the panel's own list of cells still covered, built in
 * Init. Free draws come through DrawBox and video draws through AdDrawBox, and on an open board
 * both lead to Draw, which picks a random covered cell, pays it through Win and uncovers it. Win
 * and CoveredCells need no panel, so a video answered after closing still pays.
 */
#include "shell/GirdPanel.h"

#include <algorithm>
#include <memory>

#include "core/anim/Tween.h"
#include "core/scene/Transform.h"
#include "core/store/Preferences.h"
#include "core/util/Log.h"
#include "core/util/Random.h"
#include "core/scene/Show.h"
#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "shell/UIManager.h"

namespace shell {

void GirdItem::Describe(core::TypeBuilder<GirdItem>& t) {
  t.Field("id", &GirdItem::id);
  t.Field("state", &GirdItem::state);
  t.Field("box", &GirdItem::box);
}

void GirdImg::Describe(core::TypeBuilder<GirdImg>& t) {
  t.Field("id", &GirdImg::id);
  t.Field("type", &GirdImg::type);
  t.Field("state", &GirdImg::state);
  t.Field("reward", &GirdImg::reward);
}

void GirdPanel::Describe(core::TypeBuilder<GirdPanel>& t) {
  DescribeBasePanel(t);
  t.Field("closeBtn", &GirdPanel::closeBtn);
  t.Field("openBtn", &GirdPanel::openBtn);
  t.Field("freeBtn", &GirdPanel::freeBtn);
  t.Field("doneObj", &GirdPanel::doneObj);
  t.Field("Items", &GirdPanel::Items);
  t.Field("imgs", &GirdPanel::imgs);
  t.Field("sprites", &GirdPanel::sprites);
  t.Field("drawLimitCount", &GirdPanel::drawLimitCount);
}

namespace {
}  // namespace

// ---- cells -----------------------------------------------------------------

void GirdItem::UpdateState(int value) {
  state = value;
  core::SceneObject* b = box.Get();
  if (!b) return;
  // Values other than 0 and 1 leave the box as it is.
  if (value == 0) b->SetActive(true);
  else if (value == 1) b->SetActive(false);
}

// The type and state must be set before this call, as GirdPanel::Init does. The picture starts at
// scale zero and stays unseen until ShowImg grows it; for a cell won earlier that happens at once.
void GirdImg::InitItem() {
  GirdPanel* panel = Object().GetComponentInParent<GirdPanel>();
  if (!panel) panel = UIManager::Instance().GetPanel<GirdPanel>();
  if (core::Image* img = reward.Get(); img && panel) img->SetSprite(panel->GetImg(type));
  GetTransform().SetLocalScale({0, 0, 0});
  if (state == 1) ShowImg();
}

void GirdImg::ShowImg() {
  core::Tweens::Scale(GetTransform(), 1.0f, kGrowTime).SetRealTime();
  if (core::Image* img = reward.Get()) img->SetNativeSize();
}

// ---- board -----------------------------------------------------------------

Prize GirdPanel::PrizeOf(int id) {
  switch (id) {
    case 0: return Prize::Coins(100);
    case 1: return Prize::Stamina(1);
    case 2: return Prize::Coins(200);
    case 3: return Prize::Stamina(2);
    case 4: return Prize::Coins(300);
    case 5: return Prize::Stamina(3);
    case 6: return Prize::Coins(400);
    case 7: return Prize::Stamina(4);
    case 8: return Prize::Coins(2000);
    default: return {};
  }
}

int GirdPanel::GetDrawType(int id) { return PrizeOf(id).type == 2 ? 2 : 1; }

// Type 2 takes the second sprite and any other type the first; a list that is too short gives
// null.
std::shared_ptr<core::Sprite> GirdPanel::GetImg(int type) const {
  size_t i = type == 2 ? 1 : 0;
  return i < sprites.size() ? sprites[i] : nullptr;
}

std::vector<int> GirdPanel::CoveredCells() {
  std::vector<int> ids;
  for (int id = 0; id < kCells; ++id)
    if (core::Preferences::GetInt(Key(id), 0) != 1) ids.push_back(id);
  return ids;
}

GirdItem* GirdPanel::ItemOf(int id) const {
  for (auto& r : Items)
    if (GirdItem* it = r.Get(); it && it->id == id) return it;
  return nullptr;
}

GirdImg* GirdPanel::ImgOf(int id) const {
  for (auto& r : imgs)
    if (GirdImg* img = r.Get(); img && img->id == id) return img;
  return nullptr;
}

void GirdPanel::Init() {
  dwIds.clear();
  for (int id = 0; id < kCells; ++id) dwIds.push_back(id);
  drawCount = 0;
  for (auto& r : Items) {
    GirdItem* item = r.Get();
    if (!item) continue;
    int state = core::Preferences::GetInt(Key(item->id), 0);
    item->UpdateState(state);
    if (state == 1) std::erase(dwIds, item->id);
  }
  for (auto& r : imgs) {
    GirdImg* img = r.Get();
    if (!img) continue;
    img->type = GetDrawType(img->id);
    img->state = core::Preferences::GetInt(Key(img->id), 0);
    img->InitItem();
  }
  OnClick(closeBtn, [] {
    UIManager::Instance().HidePanel<GirdPanel>();
    Click();
  });
  OnClick(openBtn, [this] {
    AdDrawBox();
    Click();
  });
  OnClick(freeBtn, [this] {
    DrawBox();
    Click();
  });
  core::Show(openBtn, false);
  // With two or more cells gone from the list, the video button takes the place of the free one.
  if (dwIds.size() <= static_cast<size_t>(kCells - 2)) {
    core::Show(openBtn, true);
    core::Show(freeBtn, false);
  }
  if (core::SceneObject* o = doneObj.Get()) o->SetActive(false);
  // Comes last because it overrides the button and note settings made above.
  if (dwIds.empty()) ShowBoardDone();
}

void GirdPanel::ShowBoardDone() {
  core::Show(openBtn, false);
  core::Show(freeBtn, false);
  if (core::SceneObject* o = doneObj.Get()) o->SetActive(true);
}

void GirdPanel::ShowPanel() {
  BasePanel::ShowPanel();
  host::AdShow::AdInGame();
}

void GirdPanel::BoardDone() {
  host::AdShow::AdAlert("恭喜已领取完全部九宫格奖励!", "Congratulations on receiving all the Nine Palaces rewards!");
}

// With drawLimitCount 2 the first two calls draw, and the second also swaps the free button for
// the video one. A draw that empties the board has already hidden both buttons through
// ShowBoardDone, hence the second look at dwIds before the swap.
void GirdPanel::DrawBox() {
  if (dwIds.empty()) {
    BoardDone();
    return;
  }
  ++drawCount;
  if (drawCount <= drawLimitCount) Draw();
  if (drawCount == drawLimitCount && !dwIds.empty()) {
    core::Show(openBtn, true);
    core::Show(freeBtn, false);
  }
}

void GirdPanel::AdDrawBox() {
  // No video for a board with nothing left on it.
  if (dwIds.empty() || CoveredCells().empty()) {
    BoardDone();
    ShowBoardDone();
    return;
  }
  core::Ref<GirdPanel> self(this);
  auto answered = std::make_shared<bool>(false);
  host::ClientIdeSystem::Control(
      "ADShowVideo", kVideoTag, true, host::ClientIdeSystem::VideoCallback([self, answered](bool watched) {
        // An unwatched answer returns before the flag is set, so a later watched one can still
        // draw.
        if (!watched) {
          host::AdShow::AdAlert("进行抽奖失败!", "Failed to draw lottery!");
          return;
        }
        if (std::exchange(*answered, true)) return;  // one video, one draw
        if (GirdPanel* p = self.Get()) {
          // Checked again, since cells may have been won between the request and the answer.
          if (p->dwIds.empty()) {
            BoardDone();
            p->ShowBoardDone();
          } else {
            p->Draw();
          }
          return;
        }
        // The board closed before the answer: the draw still happens.
        std::vector<int> ids = CoveredCells();
        if (ids.empty()) BoardDone();
        else Win(ids[static_cast<size_t>(core::Random::Range(0, static_cast<int>(ids.size())))]);
      }));
}

// Needs a non-empty dwIds, which the callers check. Range leaves out its upper end, so the index
// stays inside the list. The prize is paid before the cell changes on screen, so a cell without an
// item or picture still pays.
void GirdPanel::Draw() {
  int id = dwIds[static_cast<size_t>(core::Random::Range(0, static_cast<int>(dwIds.size())))];
  OnDraw(id);
  if (GirdItem* item = ItemOf(id)) {
    item->state = 1;
    if (core::SceneObject* b = item->box.Get()) b->SetActive(false);
  }
  if (GirdImg* img = ImgOf(id)) {
    img->state = 1;
    img->ShowImg();
  }
  if (dwIds.empty()) ShowBoardDone();
}

void GirdPanel::OnDraw(int id) {
  std::erase(dwIds, id);
  Win(id);
}

void GirdPanel::Win(int id) {
  // The stored mark decides, so a cell already marked as won is not paid again even if the
  // caller's list is out of date.
  if (core::Preferences::GetInt(Key(id), 0) == 1) {
    core::Log::Warning("GirdPanel: cell " + std::to_string(id) + " was already won");
    return;
  }
  Prize prize = PrizeOf(id);
  CreditPrize(prize);
  core::Preferences::SetInt(Key(id), 1);
  // The mark is saved before the prize is shown, so closing the game during the display does not
  // cover the cell again.
  core::Preferences::Save();
  RefreshMainCounters();
  ShowPrize(prize, [] {});
}

}  // namespace shell
