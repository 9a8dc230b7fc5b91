/*
 * Puts back what a change overwrote and reports whether that shows on screen, which decides if
 * UndoStack::Undo stops or goes on to an older step.
 */
#include "makeover/UndoSteps.h"

#include "makeover/GameManager.h"
#include "services/SessionManager.h"

namespace makeover {

namespace {
bool Shown(const core::Component& c) { return c.Object().ActiveInHierarchy(); }
}  // namespace

bool MaskStep::Undo() {
  Masking* m = Masking::instance.Get();
  core::RawImage* layer = change_.layer.Get();
  // PutBack runs before Shown, so a hidden layer still gets its pixels back; it just does not
  // count as seen.
  return m && layer && m->PutBack(change_) && Shown(*layer);
}

bool ShownStep::Undo() {
  core::SceneObject* o = object_.Get();
  if (!o || o->ActiveSelf() == was_) return false;
  o->SetActive(was_);
  // The parent is asked, not the object: hiding an object can be seen too, yet leaves its own
  // ActiveInHierarchy false.
  return !o->Parent() || o->Parent()->ActiveInHierarchy();
}

// Copies the choices as they stand now, so build the step before changing them.
ChoicesStep::ChoicesStep()
    : linerSelected_(services::SessionManager::LinerSelected),
      eyeLashSelected_(services::SessionManager::EyeLashSelected),
      linercolor_(services::SessionManager::Linercolor),
      linerSelectedBrush_(services::SessionManager::LinerSelectedBrush),
      eyeLashcolor_(services::SessionManager::EyeLashcolor),
      eyeLashSelectedBrush_(services::SessionManager::EyeLashSelectedBrush) {}

bool ChoicesStep::Undo() {
  services::SessionManager::LinerSelected = linerSelected_;
  services::SessionManager::EyeLashSelected = eyeLashSelected_;
  services::SessionManager::Linercolor = linercolor_;
  services::SessionManager::LinerSelectedBrush = linerSelectedBrush_;
  services::SessionManager::EyeLashcolor = eyeLashcolor_;
  services::SessionManager::EyeLashSelectedBrush = eyeLashSelectedBrush_;
  // Alone on the stack, this would let UndoStack::Undo take back an older action as well; the
  // choices belong in one UndoSteps with the visible change.
  return false;
}

bool LayerMemoryStep::Undo() {
  if (Masking* m = Masking::instance.Get()) m->Recall(mask_.Get(), was_);
  return false;
}

bool GemPlacedStep::Undo() {
  GameManager* gm = GameManager::instance.Get();
  return gm && gm->TakeBackGem(gem_.Get());
}

bool GemRemovedStep::Undo() {
  core::SceneObject* gem = gem_.Get();
  if (!gem || gem->ActiveSelf()) return false;
  gem->SetActive(true);
  return gem->ActiveInHierarchy();
}

}  // namespace makeover
