#pragma once
// Base of every target zone of the makeover scene (eyes, eyeliner, lashes,
// blush, lips, earrings, gems). The controller hands it the acting tool; the
// impact kinds decide what applying a tool does. The four events are entry
// points for scene controls; the controller listens to all of them.
#include <string>

#include "core/data/Registry.h"
#include "core/math/Math.h"
#include "core/scene/Component.h"
#include "core/scene/Event.h"
#include "core/scene/Ref.h"
#include "core/ui/Image.h"

namespace makeover {

class Tool;
class Impact;
using ImpactEvent = core::Event<Impact*>;

class Impact : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Impact>& t);
  std::string ID = "none";
  std::string CategoryTag;
  int spriteIndex = 0;
  std::string ImageLoaction;  // resource prefix of what the impact applies

  ImpactEvent impactResponce;
  ImpactEvent impactClothesResponce;
  ImpactEvent impactPropResponce;
  ImpactEvent impactCompleted;

  // The impact itself once it has woken, and the image on its own object,
  // looked up when it wakes and whenever it becomes active.
  core::Ref<Impact> instance;
  core::Ref<core::Image> image;

  // `pos` is the tool's screen position with depth 0.
  virtual bool IsInBoundingBoundry(core::Vector3 pos);
  virtual void ApplyImpact(Tool* tool);
  virtual void OnToolDragBegin();
  virtual void OnToolDragEnd();
  virtual void HideHair();

  void ImpactResponce(Impact* impact) { impactResponce.Raise(impact); }
  void ImpactClothesResponce(Impact* impact) { impactClothesResponce.Raise(impact); }
  void ImpactPropResponce(Impact* impact) { impactPropResponce.Raise(impact); }
  void OnImpactCompleted(Impact* impact) { impactCompleted.Raise(impact); }

  void Awake() override;
  // Shows the own picture opaque and untinted.
  void OnEnable() override;
};

template <class T>
void DescribeImpact(core::TypeBuilder<T>& t) {
  t.Field("ID", &Impact::ID);
  t.Field("CategoryTag", &Impact::CategoryTag);
  t.Field("spriteIndex", &Impact::spriteIndex);
  t.Field("ImageLoaction", &Impact::ImageLoaction);
}

}  // namespace makeover
