#include "makeover/Impacts.h"

#include <string>

#include "core/data/Registry.h"
#include "core/util/Log.h"
#include "makeover/Art.h"
#include "makeover/Character.h"
#include "makeover/Masking.h"
#include "makeover/SessionManager.h"

namespace makeover {

MAKEOVER_COMPONENT(Impact2, t) { DescribeImpact(t); }
MAKEOVER_COMPONENT(Impact3, t) { DescribeImpact(t); }
MAKEOVER_COMPONENT(Impact6, t) {
  DescribeImpact(t);
  t.Field("Mytool", &Impact6::Mytool);
}
MAKEOVER_COMPONENT(Impact7, t) { DescribeImpact(t); }
MAKEOVER_COMPONENT(Impact9, t) {
  DescribeImpact(t);
  t.Field("Mytool", &Impact9::Mytool);
}
MAKEOVER_COMPONENT(Impact10, t) { DescribeImpact(t); }
MAKEOVER_COMPONENT(Impact11, t) { DescribeImpact(t); }
MAKEOVER_COMPONENT(Impact12, t) { DescribeImpact(t); }
MAKEOVER_COMPONENT(Impact13, t) {
  DescribeImpact(t);
  t.Field("tool14", &Impact13::tool14);
}
MAKEOVER_COMPONENT(Impact14, t) { DescribeImpact(t); }

namespace {

// Strokes so far go into the mask over the old colour. False (nothing
// changed) when there is no engine or the merge could not run: the colour
// change then stops before anything else changes.
bool MergeFirst() {
  Masking* m = Masking::instance.Get();
  if (!m) {
    core::Log::Warning("colour change: no painting engine in the scene");
    return false;
  }
  return m->Merge();
}

Character* Dressed() { return Character::instance.Get(); }

}  // namespace

bool PaintImpact::IsInBoundingBoundry(core::Vector3) { return true; }

void PaintImpact::ApplyImpact(Tool* tool) {
  if (!tool) return;
  if (Masking* m = Masking::instance.Get()) m->OnDrag(tool->pointerEventData);
}

bool ColourImpact::IsInBoundingBoundry(core::Vector3) { return true; }

void Impact2::ApplyImpact(Tool*) {
  if (!MergeFirst()) return;
  auto tex = LoadArtTexture(ImageLoaction + std::to_string(spriteIndex));
  if (Character* c = Dressed()) c->SetEyeShadesBG(std::move(tex));
}

void Impact6::ApplyImpact(Tool*) {
  if (!MergeFirst()) return;
  SessionManager::Linercolor = spriteIndex;
  auto colour = LoadArtTexture(SessionManager::LinerSelected + std::to_string(SessionManager::Linercolor));
  if (Character* c = Dressed()) c->SetEyeLinerBG(std::move(colour));
  SessionManager::LinerSelectedBrush = spriteIndex;
  auto brush = LoadArtTexture("EyeLiner/Brushes/" + std::to_string(spriteIndex));
  if (Tool7* t = Mytool.Get()) t->ChangeImage(std::move(brush));
}

void Impact9::ApplyImpact(Tool*) {
  if (!MergeFirst()) return;
  SessionManager::EyeLashcolor = spriteIndex;
  auto colour = LoadArtTexture(SessionManager::EyeLashSelected + std::to_string(SessionManager::EyeLashcolor));
  if (Character* c = Dressed()) c->SetEyeLashesBG(std::move(colour));
  SessionManager::EyeLashSelectedBrush = spriteIndex;
  auto brush = LoadArtTexture("LashesMaskara/Brushes/" + std::to_string(spriteIndex));
  if (Tool10* t = Mytool.Get()) t->ChangeImage(std::move(brush));
}

void Impact11::ApplyImpact(Tool*) {
  if (!MergeFirst()) return;
  auto tex = LoadArtTexture(ImageLoaction + std::to_string(spriteIndex));
  if (Character* c = Dressed()) c->SetBlushonBG(std::move(tex));
}

void Impact13::ApplyImpact(Tool*) {
  if (!MergeFirst()) return;
  auto brush = LoadArtTexture(ImageLoaction + "Brushes/" + std::to_string(spriteIndex));
  if (Tool14* t = tool14.Get()) t->ChangeImage(std::move(brush));
  auto tex = LoadArtTexture(ImageLoaction + std::to_string(spriteIndex));
  if (Character* c = Dressed()) c->SetLipstickBG(std::move(tex));
}

}  // namespace makeover
