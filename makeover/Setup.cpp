/*
 * Adds the component types of this folder to the registry it is given, one call per type. Nothing
 * is discovered automatically, so a new component type needs its own line here and its header
 * above.
 */
#include "makeover/Setup.h"

#include "core/data/Registry.h"
#include "makeover/BlinkScript.h"
#include "makeover/Character.h"
#include "makeover/CharacterScript.h"
#include "makeover/CheckListScript.h"
#include "makeover/CleaningTask.h"
#include "makeover/DatabaseManager.h"
#include "makeover/DressUpCharacter.h"
#include "makeover/GameManager.h"
#include "makeover/GemScript.h"
#include "makeover/Impact.h"
#include "makeover/Impacts.h"
#include "makeover/Masking.h"
#include "makeover/ParticleEffect.h"
#include "makeover/PopCue.h"
#include "makeover/Tool.h"
#include "makeover/ToolBarTab.h"
#include "makeover/Tools.h"
#include "makeover/UndoButton.h"

namespace makeover {

// The makeover scene's component types: tools, impacts, the painting engine and the character.
void Register(core::TypeRegistry& types) {
  // Listed by hand. Shared bases from Tools.cpp, such as BrushTool and MaskLayerTool, have no line
  // here; their numbered kinds do.
  types.Add<BlinkScript>();
  types.Add<Character>();
  types.Add<CharacterScript>();
  types.Add<CheckListScript>();
  types.Add<CleaningTask>();
  types.Add<DatabaseManager>();
  types.Add<DressUpCharacter>();
  types.Add<GameManager>();
  types.Add<GemScript>();
  types.Add<Impact>();
  types.Add<Impact1>();
  types.Add<Impact2>();
  types.Add<Impact3>();
  types.Add<Impact4>();
  types.Add<Impact5>();
  types.Add<Impact6>();
  types.Add<Impact7>();
  types.Add<Impact8>();
  types.Add<Impact9>();
  types.Add<Impact10>();
  types.Add<Impact11>();
  types.Add<Impact12>();
  types.Add<Impact13>();
  types.Add<Impact14>();
  types.Add<Impact15>();
  types.Add<Impact16>();
  types.Add<Impact17>();
  types.Add<Impact18>();
  types.Add<Masking>();
  types.Add<ParticleEffect>();
  types.Add<PopCue>();
  types.Add<Tool>();
  types.Add<ToolBarTab>();
  types.Add<UndoButton>();
  // This type has no Describe of its own, unlike ToolBarTab from the same header: it has no fields
  // to set from the scene.
  types.Add<CoinsBalanceText>();
  // Grouped by kind as in Tools.cpp, not by number: first the simple tools, then the mask-layer
  // tools from Tool5, then the brushes from Tool3. Together they cover 1 to 18.
  types.Add<Tool1>();
  types.Add<Tool2>();
  types.Add<Tool4>();
  types.Add<Tool6>();
  types.Add<Tool9>();
  types.Add<Tool15>();
  types.Add<Tool16>();
  types.Add<Tool17>();
  types.Add<Tool18>();
  types.Add<Tool5>();
  types.Add<Tool8>();
  types.Add<Tool11>();
  types.Add<Tool13>();
  types.Add<Tool3>();
  types.Add<Tool7>();
  types.Add<Tool10>();
  types.Add<Tool12>();
  types.Add<Tool14>();
}

}  // namespace makeover
