/*
 * Ticks checklist lines by the category of the impact passed in, and remembers which of the three
 * cleaning categories have been reported. Once all three are in, it moves the session to the next
 * screen name, plays a sound and sets off the completion cues. The cloth and hair lines are ticked
 * without counting towards that moment.
 */
#include "makeover/CheckListScript.h"

#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "services/MusicManager.h"
#include "makeover/Impact.h"
#include "makeover/PopCue.h"
#include "services/SessionManager.h"

namespace makeover {

void CheckListScript::Describe(core::TypeBuilder<CheckListScript>& t) {
  t.Field("Line1", &CheckListScript::Line1);
  t.Field("Line2", &CheckListScript::Line2);
  t.Field("Line3", &CheckListScript::Line3);
  t.Field("Line4", &CheckListScript::Line4);
  t.Field("Line5", &CheckListScript::Line5);
  t.Field("completeCues", &CheckListScript::completeCues);
}

namespace {
// A tick may be hidden either way in the scene: image off or object off.
void ShowAll(const std::vector<core::Ref<core::Image>>& line) {
  for (auto& r : line)
    if (core::Image* i = r.Get()) {
      i->SetEnabled(true);
      i->Object().SetActive(true);
    }
}
}  // namespace

void CheckListScript::UpdateCheckList(Impact* impact) {
  // A null impact is ignored, and an unknown category ticks nothing.
  if (!impact) return;
  const std::string& c = impact->CategoryTag;
  if (c == "dirt") { ShowAll(Line1); dirt = true; }
  else if (c == "wash") { ShowAll(Line2); wash = true; }
  else if (c == "brush") { ShowAll(Line3); brush = true; }
  else if (c == "cloth") ShowAll(Line4);
  else if (c == "hair") ShowAll(Line5);

  // The reports may come in any order: wash, dirt, then brush passes this test on the third call.
  if (dirt && wash && brush) {
    services::SessionManager::currentScreen = "Screen2";
    if (services::MusicManager* m = services::MusicManager::instance.Get()) m->PlaySound(m->GamePlay);
    // Cleared so that a later report of one category does not set off the finish again; all three
    // would have to come in anew.
    dirt = wash = brush = false;
    // The "all clean" moment: seen and heard, and pointing the way on.
    for (auto& r : completeCues)
      if (core::SceneObject* o = r.Get()) {
        // An object with a PopCue is left to the cue's Play; one without is simply switched on.
        if (PopCue* cue = o->GetComponent<PopCue>()) cue->Play();
        else o->SetActive(true);
      }
  }
}

}  // namespace makeover
