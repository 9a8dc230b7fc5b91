/*
 * Connects tools to the impacts they act on and keeps what follows from that: locks, gems, undo
 * steps and the checklist. Start subscribes to the events of the listed tools and impacts; a tool
 * event is then routed to the impact that matches the tool's ID or category, and the impact's own
 * events come back here. The clicked tool is remembered, since the popup and the reward handler
 * act on it later. Gems and finished mask strokes share one undo stack, so a stroke in progress is
 * closed before another step is recorded.
 */
#include "makeover/GameManager.h"

#include <algorithm>
#include <filesystem>

#include "core/Engine.h"
#include "core/data/DataFile.h"
#include "core/data/Registry.h"
#include "core/store/DataFolder.h"
#include "core/store/Preferences.h"
#include "core/ui/Image.h"
#include "core/util/Log.h"
#include "services/Gallery.h"
#include "services/GenericPopup.h"
#include "services/LanguageManager.h"
#include "services/MusicManager.h"
#include "host/AdMediation.h"
#include "host/ClientIdeSystem.h"
#include "maker/ConsoliVelmUtills.h"
#include "makeover/BlinkScript.h"
#include "makeover/DatabaseManager.h"
#include "makeover/Masking.h"
#include "makeover/UndoSteps.h"
#include "shell/UIManager.h"

namespace makeover {

core::InstanceSlot<GameManager> GameManager::instance;

void GameManager::Describe(core::TypeBuilder<GameManager>& t) {
  t.Field("tools", &GameManager::tools);
  t.Field("impacts", &GameManager::impacts);
  t.Field("character", &GameManager::character);
  t.Field("character2", &GameManager::character2);
  t.Field("chkList", &GameManager::chkList);
  t.Field("GemTemplate", &GameManager::GemTemplate);
  t.Field("GemsParent", &GameManager::GemsParent);
  t.Field("gemOffsets", &GameManager::gemOffsets);
  // What scene controls may call.
  t.Method("YesPopup", &GameManager::YesPopup);
  t.Method("NoPopup", &GameManager::NoPopup);
  t.Method("RemoveGem", &GameManager::RemoveGem);
  t.Method("Undo", &GameManager::Undo);
  t.Method("PausePanel", &GameManager::PausePanel);
  t.Method("ActivateTools", &GameManager::ActivateTools);
}

void GameManager::Awake() {
  // The first controller to wake holds the slot; holder_ keeps a later one from releasing it in
  // OnDestroy.
  if (instance) return;
  instance.Offer(this);
  holder_ = true;
}

void GameManager::OnDestroy() {
  if (holder_) instance.Release(this);
}

void GameManager::Start() {
  // Wiring must happen once, as a second pass would subscribe the handlers again and run each of
  // them twice per event.
  if (wired_) return;
  wired_ = true;
  SubScribeTools();
  SubScribeDiseases();
  // The subscription ends with this controller.
  if (host::AdMediation* ads = host::AdMediation::Current())
    ads->rewardedVideoCompleted.Subscribe(*this, [this] { RewardUser(); });
  if (Masking* m = Masking::instance.Get())
    m->strokeEnded.Subscribe(*this, [this](Masking::MaskChange& stroke) {
      // The step takes over the stroke's mask data by move, so the change must not be read after
      // this.
      undo.Push(std::make_unique<MaskStep>(std::move(stroke)));
    });
}

// ---- undo -------------------------------------------------------------------

void GameManager::Undo() {
  // A stroke still being drawn is the newest action: it goes first.
  if (Masking* m = Masking::instance.Get()) m->EndStroke();
  undo.Undo();
}

bool GameManager::CanUndo() const {
  // A stroke still being drawn counts as undoable although its step is not on the stack yet.
  const Masking* m = Masking::instance.Get();
  return !undo.Empty() || (m && m->Stroking());
}

void GameManager::Record(std::unique_ptr<UndoStep> step) {
  if (!step) return;
  // Ending the stroke first puts its step below the new one, so undo takes the two back newest
  // first.
  if (Masking* m = Masking::instance.Get()) m->EndStroke();
  undo.Push(std::move(step));
}

void GameManager::SubScribeTools() {
  // A tool listed twice still reports to the controller once.
  std::vector<const Tool*> seen;
  bool unsaved = false;
  for (auto& r : tools) {
    Tool* tool = r.Get();
    if (!tool) continue;
    // Init stands on the left of || so that it runs for each tool; the other way round it would be
    // skipped once unsaved is true. The one save after the loop covers them all.
    unsaved = tool->Init() || unsaved;
    if (std::find(seen.begin(), seen.end(), tool) != seen.end()) continue;
    seen.push_back(tool);
    tool->onClick.Subscribe(*this, [this](Tool* t) { OnToolClicked(t); });
    tool->onDragBegin.Subscribe(*this, [this](Tool* t) { OnToolDragBegin(t); });
    tool->onDrag.Subscribe(*this, [this](Tool* t) { OnToolDrag(t); });
    tool->onDragEnd.Subscribe(*this, [this](Tool* t) { OnToolDragEnd(t); });
  }
  if (unsaved) core::Preferences::Save();
}

void GameManager::SubScribeDiseases() {
  std::vector<const Impact*> seen;
  for (auto& r : impacts) {
    Impact* impact = r.Get();
    if (!impact || std::find(seen.begin(), seen.end(), impact) != seen.end()) continue;
    seen.push_back(impact);
    impact->impactResponce.Subscribe(*this, [this](Impact* i) { ImpactResponce(i); });
    impact->impactClothesResponce.Subscribe(*this, [this](Impact* i) { ImpactClothesResponce(i); });
    impact->impactPropResponce.Subscribe(*this, [this](Impact* i) { ImpactPropResponce(i); });
    impact->impactCompleted.Subscribe(*this, [this](Impact* i) { ImpactCompleted(i); });
  }
}

// ---- routing ----------------------------------------------------------------

const std::string& GameManager::LookupKey(const Tool& tool) {
  // The key must fit the mode passed to GetImpact along with it, which is why ImpactOf takes both
  // from the same tool.
  return tool.impactBaseOn == ImpactBaseOn::ToolId ? tool.ID : tool.CategoryTag;
}

// By tool ID, the first impact with that ID wins. If none has it, the search falls through and
// compares the same text with the category tags. Any other mode looks at the tags alone. Null
// means nothing matches, and callers then do nothing.
Impact* GameManager::GetImpact(std::string_view ID, ImpactBaseOn impactBaseOn) const {
  if (impactBaseOn == ImpactBaseOn::ToolId)
    for (auto& r : impacts)
      if (Impact* i = r.Get(); i && i->ID == ID) return i;
  for (auto& r : impacts)
    if (Impact* i = r.Get(); i && i->CategoryTag == ID) return i;
  return nullptr;
}

Impact* GameManager::ImpactOf(const Tool& tool) const { return GetImpact(LookupKey(tool), tool.impactBaseOn); }

void GameManager::ApplyAt(Tool& tool, Impact& impact) {
  // The pointer position decides whether the impact is hit, not the place of the tool's object;
  // outside the impact's bounds nothing is applied.
  core::Vector3 position{tool.pointerEventData.position.x, tool.pointerEventData.position.y, 0};
  if (impact.IsInBoundingBoundry(position)) impact.ApplyImpact(&tool);
}

void GameManager::OnToolClicked(Tool* tool) {
  if (!tool) return;
  // Set before the lock check, because YesPopup and RewardUser look here for the tool to unlock.
  toolClicked = tool;
  currentTool = tool->ID;
  // A locked tool leads to the video offer and never reaches its impact through a click.
  if (tool->toolPurchaseType == ToolPurchaseType::WatchVideo ||
      tool->toolPurchaseType == ToolPurchaseType::InAppPurchase) {
    ShowShop(tool);
    return;
  }
  if (Impact* impact = ImpactOf(*tool)) ApplyAt(*tool, *impact);
}

void GameManager::OnToolDrag(Tool* tool) {
  if (!tool) return;
  if (Impact* impact = ImpactOf(*tool)) ApplyAt(*tool, *impact);
}

void GameManager::OnToolDragBegin(Tool* tool) {
  if (!tool) return;
  if (Impact* impact = ImpactOf(*tool)) impact->OnToolDragBegin();
}

void GameManager::OnToolDragEnd(Tool* tool) {
  if (!tool) return;
  if (Impact* impact = ImpactOf(*tool)) impact->OnToolDragEnd();
}

// ---- impact responses -------------------------------------------------------

void GameManager::ImpactResponce(Impact* impact) { currentImpact = impact; }

void GameManager::ImpactClothesResponce(Impact* impact) {
  // From the first clothes or prop response on, character refers to the second character.
  character = character2;
  if (CheckListScript* list = chkList.Get()) list->UpdateCheckList(impact);
}

void GameManager::ImpactPropResponce(Impact*) { character = character2; }

void GameManager::ImpactCompleted(Impact* impact) {
  if (CheckListScript* list = chkList.Get()) list->UpdateCheckList(impact);
}

// ---- unlocking --------------------------------------------------------------

namespace {
void Alert(std::string_view chinese, std::string_view english) {
  host::ClientIdeSystem::Control("ADShowAlert", services::LanguageManager::IsChinese() ? chinese : english);
}
}  // namespace

void GameManager::ShowShop(Tool* tool) {
  if (!tool) return;
  // The answer holds references and a copy of the ID instead of raw pointers, since this
  // controller or the tool may be gone by the time it arrives.
  core::Ref<GameManager> self(this);
  core::Ref<Tool> target(tool);
  std::string id = tool->ID;
  // The answer may come after the scene changed: the unlock is stored even
  // when the tool is gone, so a watched video is never lost.
  host::ClientIdeSystem::VideoCallback answer = [self, target, id](bool watched) {
    if (!watched) {
      Alert("完整观看视频获取奖励", "Watch videos to earn rewards");
      return;
    }
    // A living tool unlocks itself; otherwise the stored type is set to Free under the copied ID,
    // ready to be read when the tool is next looked up.
    if (Tool* t = target.Get()) t->UnlockTool();
    else DatabaseManager::Store(id, ToolPurchaseType::Free);
    if (GameManager* gm = self.Get()) {
      bool unsaved = false;
      // Runs Init again over the listed tools after the unlock, again with a single save at the
      // end.
      for (auto& r : gm->tools)
        if (Tool* t = r.Get()) unsaved = t->Init() || unsaved;
      if (unsaved) core::Preferences::Save();
    }
    Alert("解锁成功", " Unlocked for successfully");
  };
  host::ClientIdeSystem::Control("ADShowVideo", "unLock", std::move(answer));
}

void GameManager::YesPopup() {
  services::MusicManager::PlayClick();
  Tool* tool = toolClicked.Get();
  // Without a remembered tool, or once it has been destroyed, there is nothing to buy and the
  // popup stays as it is.
  if (!tool) return;
  services::GenericPopup* popup = services::GenericPopup::instance.Get();
  // A video tool is not unlocked here: the ad is only started, and RewardUser does the unlocking
  // when the completion event arrives.
  if (tool->toolPurchaseType == ToolPurchaseType::WatchVideo) {
    maker::ConsoliVelmUtills::showRewardedVideo();
    if (popup) popup->HidePopUp();
    return;
  }
  // A balance equal to the price is enough and leaves 0 coins; a missing balance reads as 0.
  if (core::Preferences::GetInt(kCoinsKey, 0) >= kToolPrice) {
    core::Preferences::SetInt(kCoinsKey, core::Preferences::GetInt(kCoinsKey, 0) - kToolPrice);
    core::Preferences::Save();
    tool->UnlockTool();
    if (popup) {
      popup->HidePopUp();
      popup->ShowMessagePopup("Information", "You Have Successfully Purchased !");
    }
  } else if (popup) {
    popup->HidePopUp();
    popup->ShowMessagePopup("Information", "You Dont Have Enough Balance !");
  }
}

void GameManager::NoPopup() {
  if (services::GenericPopup* popup = services::GenericPopup::instance.Get()) popup->HidePopUp();
}

void GameManager::RewardUser() {
  // Acts on the last clicked tool, so a click on another tool in the meantime changes which one is
  // unlocked.
  if (Tool* tool = toolClicked.Get()) tool->UnlockTool();
}

// ---- tool groups, gems, screenshot, pause ----------------------------------

void GameManager::ActivateTools(std::string_view CatTag) {
  for (auto& r : tools) {
    Tool* tool = r.Get();
    if (!tool || tool->CategoryTag != CatTag) continue;
    // Switches on the tool's parent, not the tool itself, so everything else in that group appears
    // with it.
    if (core::SceneObject* group = tool->Object().Parent()) group->SetActive(true);
  }
}

void GameManager::CreateGem(std::shared_ptr<core::Sprite> sprte) {
  core::SceneObject* parent = GemsParent.Get();
  core::SceneObject* original = GemTemplate.Get();
  if (!parent || !original) {
    core::Log::Warning("GameManager: no gem template or gem container, no gem placed");
    return;
  }
  // The copy keeps the template's local placement, now under the container.
  core::SceneObject* gem = core::Templates::Copy(*original, parent);
  if (!gem) return;
  gem->SetActive(true);  // the scene keeps its template hidden
  // Must come before the gem joins the list: PlaceApart would otherwise count the gem itself among
  // the placed ones.
  PlaceApart(*gem);
  if (core::Image* img = gem->GetComponentInChildren<core::Image>(true)) img->SetSprite(std::move(sprte));
  gems.emplace_back(gem);
  Record(std::make_unique<GemPlacedStep>(gem));
}

// Moves a new gem to the first offset from its template position that no visible gem occupies.
// With no offsets listed, it stays where the template put it.
void GameManager::PlaceApart(core::SceneObject& gem) const {
  if (gemOffsets.empty()) return;
  core::Transform& t = gem.GetTransform();
  const core::Vector2 base = t.LocalPosition().xy();
  const core::Vector2 size = t.RectSize();
  // Half the longer side is the least distance between gems: a 40 by 60 gem needs 30, so
  // neighbours may overlap a little but not cover each other.
  const float apart = std::max(size.x, size.y) / 2;
  auto taken = [&](core::Vector2 spot) {
    for (auto& r : gems)
      if (core::SceneObject* g = r.Get(); g && g->ActiveInHierarchy() && g->Parent() == gem.Parent() &&
                                          core::Vector2::Distance(g->GetTransform().LocalPosition().xy(), spot) < apart)
        return true;
    return false;
  };
  // The fallback for when each spot is taken: it cycles through the offsets by gem count, so with
  // 5 offsets and 7 gems it uses index 2.
  core::Vector2 at = base + gemOffsets[gems.size() % gemOffsets.size()];
  for (core::Vector2 offset : gemOffsets)
    if (!taken(base + offset)) {
      at = base + offset;
      break;
    }
  // Only x and y move; z keeps the template's depth.
  t.SetLocalPosition({at.x, at.y, t.LocalPosition().z});
}

// Drops the last entry of the list and its object without recording an undo step. An entry whose
// object is already gone is dropped as well.
void GameManager::RemoveGem() {
  if (gems.empty()) return;
  if (core::SceneObject* gem = gems.back().Get()) core::SceneObject::Destroy(gem);
  gems.pop_back();
}

bool GameManager::TakeBackGem(core::SceneObject* gem) {
  // The null check matters because references to destroyed gems read as null and would otherwise
  // match a null argument.
  auto it = std::find_if(gems.begin(), gems.end(), [gem](const core::Ref<core::SceneObject>& g) { return gem && g.Get() == gem; });
  if (it == gems.end()) return false;
  // Read before the gem is destroyed; the result tells the caller whether anything visible went
  // away. A gem not in the list gives false and is left alone.
  const bool shown = gem->ActiveInHierarchy();
  gems.erase(it);
  core::SceneObject::Destroy(gem);
  return shown;
}

// Hides a listed gem and keeps it in the list, so the recorded step still has an object to refer
// to. False means the object is not one of the placed gems, and nothing is changed or recorded.
bool GameManager::GemRemoved(core::SceneObject& gem) {
  auto it = std::find_if(gems.begin(), gems.end(), [&gem](const core::Ref<core::SceneObject>& g) { return g.Get() == &gem; });
  if (it == gems.end()) return false;
  gem.SetActive(false);
  Record(std::make_unique<GemRemovedStep>(&gem));
  return true;
}

void GameManager::CaptureAndSave(std::function<void(bool)> saved) {
  if (core::Platform* platform = core::Engine::Get().GetPlatform()) {
    // Nobody wants the picture where she blinked.
    BlinkScript::OpenEveryEye();
    std::filesystem::path file = core::DataFolder::Path() / "MyTovik.png";
    // Encoded off the main thread; the files appear whole or not at all.
    // The gallery keeps its own copy of every picture.
    std::vector<core::Platform::PictureFile> files{{file, 0}};
    services::Gallery::AddTo(files);
    // The callback runs when the save has finished, after this method may have returned, so it
    // owns its copy of the path and the caller's function. Without a platform the caller gets
    // false at once instead.
    platform->SaveScreenshotAsync(std::move(files), [file, saved = std::move(saved)](bool ok) {
      if (!ok) core::Log::Warning("GameManager: could not save " + file.string());
      if (saved) saved(ok);
    });
  } else {
    core::Log::Warning("GameManager: no screen to capture");
    if (saved) saved(false);
  }
  maker::ConsoliVelmUtills::logScreen("Screenshot Capturing");
}

// By name: the play scene needs no more of the shell than its panel manager.
void GameManager::PausePanel() { shell::UIManager::Instance().ShowPanel("PausePanel"); }

}  // namespace makeover
