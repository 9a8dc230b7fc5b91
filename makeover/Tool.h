#pragma once
// Base of every item of the makeover tool bar: identity, how it finds its
// impact, its lock kind with the lock mark and icon, and the four events
// through which it reports to the play session controller. The tool kinds
// decide when the events are raised; the controller decides which impact
// receives them.
#include <string>
#include <string_view>

#include "core/data/Registry.h"
#include "core/scene/Component.h"
#include "core/scene/Event.h"
#include "core/scene/Ref.h"
#include "core/ui/Image.h"
#include "core/ui/PointerEventData.h"

namespace makeover {

enum class ImpactBaseOn : int { ToolId = 0, ToolCategory = 1 };

enum class ToolPurchaseType : int { None = 0, Free = 1, WatchVideo = 2, InAppPurchase = 3 };

// "None", "Free", "WatchVideo", "InAppPurchase".
std::string_view ToolPurchaseTypeName(ToolPurchaseType type);

class Tool;
// Subscribers run in subscription order; raising without any does nothing.
using ToolEvent = core::Event<Tool*>;

class Tool : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Tool>& t);
  std::string ID;
  std::string CategoryTag;
  int spriteIndex = 0;
  std::string ImageIconLoaction;  // empty: keep the picture the scene set
  ImpactBaseOn impactBaseOn = ImpactBaseOn::ToolId;
  ToolPurchaseType toolPurchaseType = ToolPurchaseType::Free;
  core::Ref<core::Image> LockImage;
  // The last pointer event the tool stored; the controller reads position.
  core::PointerEventData pointerEventData;
  core::Ref<core::Image> ToolImage;
  // The tool itself once it has woken: what its events carry.
  core::Ref<Tool> instance;

  ToolEvent onClick;
  ToolEvent onDragBegin;
  ToolEvent onDrag;
  ToolEvent onDragEnd;

  // Click sound, then onClick.
  void OnClick(Tool* tool);
  void DragBegin(Tool* tool);
  void Drag(Tool* tool);
  void DragEnd(Tool* tool);

  // Takes the stored lock kind (or sets the configured one) and refreshes
  // the lock mark and icon. True when it set one: the caller saves the
  // preferences, once for all its tools (one disk write, not one each).
  virtual bool Init();
  void LockStatusUpdate();
  // Free for good: stored as "Free" under ID.
  void UnlockTool();

  bool IsFree() const { return toolPurchaseType == ToolPurchaseType::Free; }
  // The key Init and UnlockTool store under.
  const std::string& LockKey() const { return ID; }

  void Awake() override;

 protected:
  // Keeps a copy of the event without its object pointers, which are only
  // valid during the handler call.
  void StorePointer(const core::PointerEventData& e);
  // The image on the tool's own object (ToolImage, looked up if not yet set).
  core::Image* OwnImage();
};

// Scene-set fields of the base, for the kinds' registrations.
template <class T>
void DescribeTool(core::TypeBuilder<T>& t) {
  t.Field("ID", &Tool::ID);
  t.Field("CategoryTag", &Tool::CategoryTag);
  t.Field("spriteIndex", &Tool::spriteIndex);
  t.Field("ImageIconLoaction", &Tool::ImageIconLoaction);
  t.Field("impactBaseOn", &Tool::impactBaseOn);
  t.Field("toolPurchaseType", &Tool::toolPurchaseType);
  t.Field("LockImage", &Tool::LockImage);
}

}  // namespace makeover

namespace core {
// Data files name the enumerations ("ToolCategory", "WatchVideo") or give
// their numbers.
template <>
struct FieldCodec<makeover::ImpactBaseOn> {
  static bool Read(const Json& j, makeover::ImpactBaseOn& out, FieldContext&, std::string& err);
};
template <>
struct FieldCodec<makeover::ToolPurchaseType> {
  static bool Read(const Json& j, makeover::ToolPurchaseType& out, FieldContext&, std::string& err);
};
}  // namespace core
