#pragma once
// The play session controller of a makeover scene. At start it wires every
// tool and impact of the scene to itself; afterwards it routes each tool
// event to the impact the tool targets, runs the unlock flow of locked
// tools, forwards impact responses to the checklist, places and removes
// gems, keeps the makeover's undo steps and captures the final screenshot.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/render/Sprite.h"
#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "makeover/Character.h"
#include "makeover/CheckListScript.h"
#include "makeover/Impact.h"
#include "makeover/Tool.h"
#include "makeover/Undo.h"

namespace makeover {

class GameManager : public core::Component {
 public:
  static void Describe(core::TypeBuilder<GameManager>& t);
  static core::InstanceSlot<GameManager> instance;

  std::vector<core::Ref<Tool>> tools;      // scan order of every lookup
  std::vector<core::Ref<Impact>> impacts;  // scan order of GetImpact
  core::Ref<Character> character;
  core::Ref<Character> character2;
  core::Ref<Impact> currentImpact;
  core::Ref<CheckListScript> chkList;
  core::Ref<Tool> toolClicked;
  std::string currentTool;
  // The gem the scene keeps hidden (a copy of a template); each placed gem
  // is a copy of it under GemsParent.
  core::Ref<core::SceneObject> GemTemplate;
  core::Ref<core::SceneObject> GemsParent;
  std::vector<core::Ref<core::SceneObject>> gems;  // oldest first
  // Places around the template's own where new gems go, first free one
  // first, so a new gem never hides under one already there.
  std::vector<core::Vector2> gemOffsets;
  // The makeover's actions, newest last: they live with the scene, so an
  // overlay (pause, gallery, an advert) keeps them and a new makeover
  // starts with none.
  UndoStack undo;

  // The makeover coin balance, distinct from the shell's coins.
  static constexpr std::string_view kCoinsKey = "COINS";
  static constexpr int kToolPrice = 100;

  void SubScribeTools();
  void SubScribeDiseases();

  void OnToolClicked(Tool* tool);
  void OnToolDragBegin(Tool* tool);
  void OnToolDrag(Tool* tool);
  void OnToolDragEnd(Tool* tool);
  // By the tool's ID (falling back to impacts whose CategoryTag equals it)
  // or by its category; exact comparisons, first match in `impacts`.
  Impact* GetImpact(std::string_view ID, ImpactBaseOn impactBaseOn) const;

  void ImpactResponce(Impact* impact);
  void ImpactClothesResponce(Impact* impact);
  void ImpactPropResponce(Impact* impact);
  void ImpactCompleted(Impact* impact);

  // Asks the host for an unlocking video.
  void ShowShop(Tool* tool);
  void YesPopup();
  void NoPopup();
  void RewardUser();
  // Shows the groups that hold the tools of one category.
  void ActivateTools(std::string_view CatTag);
  void CreateGem(std::shared_ptr<core::Sprite> sprte);
  void RemoveGem();
  // A placed gem taken off again (undo); false when it is not one.
  bool TakeBackGem(core::SceneObject* gem);
  // A placed gem removed by the player: hidden, so that undo can bring it
  // back; false when it is not one of the placed gems.
  bool GemRemoved(core::SceneObject& gem);

  // The undo button: ends a stroke being drawn, then takes back the newest
  // action that changed the picture.
  void Undo();
  // Something to take back: a step, or a stroke being drawn.
  bool CanUndo() const;
  // Keeps an action for undo (after the stroke being drawn, if any).
  void Record(std::unique_ptr<UndoStep> step);
  // Writes "MyTovik.png"; `saved` hears later whether the file was written.
  void CaptureAndSave(std::function<void(bool)> saved = {});
  void PausePanel();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The text a tool's handlers look its impact up by.
  static const std::string& LookupKey(const Tool& tool);
  Impact* ImpactOf(const Tool& tool) const;
  void ApplyAt(Tool& tool, Impact& impact);
  void PlaceApart(core::SceneObject& gem) const;
  bool holder_ = false;
  bool wired_ = false;
};

}  // namespace makeover
