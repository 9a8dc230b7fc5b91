/*
 * Fills the caller's type registry with the front end's components, one Add for each type. Several
 * headers declare more than one component, so the list of types is longer than the list of
 * includes.
 */
#include "frontend/Setup.h"

#include "core/data/Registry.h"
#include "frontend/Activity7Script.h"
#include "frontend/Activity8.h"
#include "frontend/BackScript.h"
#include "frontend/CameraFlash.h"
#include "frontend/CharacterSelectionScript.h"
#include "frontend/ClickBinding.h"
#include "frontend/GUIManager.h"
#include "frontend/GameScene.h"
#include "frontend/InFoScript.h"
#include "frontend/JPrivacyPolicy.h"
#include "frontend/Loading.h"
#include "frontend/LuckyBagScenes.h"
#include "frontend/MenuScene.h"
#include "frontend/MenuScript.h"
#include "frontend/MenuWidgets.h"
#include "frontend/SettingsScript.h"
#include "frontend/StartPanel.h"

namespace frontend {

// The front end's component types: start-up scenes, menus, character selection, navigation.
void Register(core::TypeRegistry& types) {
  types.Add<Activity7Script>();
  types.Add<Activity8>();
  types.Add<BackScript>();
  types.Add<CameraFlash>();
  types.Add<CharacterSelectionScript>();
  types.Add<CharacterSelection>();
  types.Add<GameStore>();
  types.Add<ClickBinding>();
  types.Add<GUIManager>();
  types.Add<GameScene>();
  types.Add<InFoScript>();
  types.Add<JPrivacyPolicy>();
  types.Add<JPPDetails>();
  // LoadEndPlacements, local to Loading.cpp, has no entry here: Loading::Start attaches it
  // directly with AddComponent.
  types.Add<Loading>();
  types.Add<FDScene>();
  types.Add<FDYScene>();
  types.Add<MenuScene>();
  types.Add<MenuScript>();
  // This type and the next two are all declared in MenuWidgets.h.
  types.Add<GameButton>();
  types.Add<MenuGlowAnimation>();
  types.Add<ShowExitAd>();
  types.Add<SettingsScript>();
  types.Add<StartPanel>();
  // Declared in StartPanel.h beside the panel that its Start shows.
  types.Add<StartScene>();
}

}  // namespace frontend
