/*
 * Holds what the tool kinds share: the lock kind kept under the tool's ID, the lock mark and icon,
 * and the raising of the four events. Init lets a stored kind win over the configured one, and
 * UnlockTool sets both the field and the stored value to Free. Reading and unlocking go through
 * the scene's DatabaseManager when there is one, otherwise through its static functions. The
 * codecs at the end read both enumerations through one helper.
 */
#include "makeover/Tool.h"

#include <array>
#include <string>

#include "core/scene/SceneObject.h"
#include "services/MusicManager.h"
#include "makeover/Art.h"
#include "makeover/DatabaseManager.h"

namespace makeover {

void Tool::Describe(core::TypeBuilder<Tool>& t) { DescribeTool(t); }

namespace {
constexpr std::array<std::string_view, 4> kPurchaseNames = {"None", "Free", "WatchVideo", "InAppPurchase"};
constexpr std::array<std::string_view, 2> kBaseOnNames = {"ToolId", "ToolCategory"};

// Takes a name or its index: "WatchVideo" and 2 give the same purchase kind. This relies on each
// name array following its enum's order from 0 without gaps. Names must match exactly, case
// included. For 4, -1 or 2.5 it leaves out untouched and fills err.
template <class E, size_t N>
bool ReadNamed(const core::Json& j, E& out, const std::array<std::string_view, N>& names, std::string& err) {
  if (j.is_string()) {
    for (size_t i = 0; i < N; ++i)
      if (j.get_ref<const std::string&>() == names[i]) {
        out = static_cast<E>(i);
        return true;
      }
  } else if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v >= 0 && static_cast<size_t>(v) < N) {
      out = static_cast<E>(v);
      return true;
    }
  }
  err = "expected one of";
  for (size_t i = 0; i < N; ++i) err += std::string(i ? ", \"" : " \"") + std::string(names[i]) + "\"";
  err += " or its number";
  return false;
}
}  // namespace

// A value outside the enumeration, such as 7, gives "None" instead of reading past the array.
std::string_view ToolPurchaseTypeName(ToolPurchaseType type) {
  auto i = static_cast<size_t>(type);
  return i < kPurchaseNames.size() ? kPurchaseNames[i] : "None";
}

void Tool::Awake() {
  // Set when the tool wakes, before any touch can reach it.
  instance = this;
  if (!ToolImage) ToolImage = Object().GetComponent<core::Image>();
}

core::Image* Tool::OwnImage() {
  if (!ToolImage) ToolImage = Object().GetComponent<core::Image>();
  return ToolImage.Get();
}

void Tool::StorePointer(const core::PointerEventData& e) {
  pointerEventData = e;
  pointerEventData.pointerPress = nullptr;
  pointerEventData.pointerDrag = nullptr;
  pointerEventData.pointerEnter = nullptr;
  pointerEventData.rawPointerPress = nullptr;
}

void Tool::OnClick(Tool* tool) {
  services::MusicManager::PlayClick();
  onClick.Raise(tool);
}

void Tool::DragBegin(Tool* tool) { onDragBegin.Raise(tool); }
void Tool::Drag(Tool* tool) { onDrag.Raise(tool); }
void Tool::DragEnd(Tool* tool) { onDragEnd.Raise(tool); }

bool Tool::Init() {
  // Without a store in the scene the same stored values are used directly.
  DatabaseManager* store = DatabaseManager::instance.Get();
  ToolPurchaseType stored = store ? store->GetValue(LockKey()) : DatabaseManager::Read(LockKey());
  // None stands for nothing stored. With Free stored and WatchVideo configured, the tool becomes
  // Free, nothing is written and the result is false.
  const bool set = stored == ToolPurchaseType::None;
  if (!set) toolPurchaseType = stored;
  else DatabaseManager::Set(LockKey(), toolPurchaseType);
  LockStatusUpdate();
  return set;
}

// The icon name is the prefix followed directly by the index: "Icons/Brush" with 3 loads
// "Icons/Brush3".
void Tool::LockStatusUpdate() {
  if (core::Image* lock = LockImage.Get()) lock->Object().SetActive(!IsFree());
  if (ImageIconLoaction.empty()) return;
  // A missing icon leaves the tool without a picture.
  if (core::Image* own = OwnImage()) own->SetSprite(LoadArtSprite(ImageIconLoaction + std::to_string(spriteIndex)));
}

void Tool::UnlockTool() {
  toolPurchaseType = ToolPurchaseType::Free;
  if (DatabaseManager* store = DatabaseManager::instance.Get()) store->SaveValue(LockKey(), ToolPurchaseType::Free);
  else DatabaseManager::Store(LockKey(), ToolPurchaseType::Free);
  // Switched off directly, since going through LockStatusUpdate would also load the icon again.
  if (core::Image* lock = LockImage.Get()) lock->Object().SetActive(false);
}

}  // namespace makeover

namespace core {

bool FieldCodec<makeover::ImpactBaseOn>::Read(const Json& j, makeover::ImpactBaseOn& out, FieldContext&,
                                              std::string& err) {
  return makeover::ReadNamed(j, out, makeover::kBaseOnNames, err);
}

bool FieldCodec<makeover::ToolPurchaseType>::Read(const Json& j, makeover::ToolPurchaseType& out, FieldContext&,
                                                  std::string& err) {
  return makeover::ReadNamed(j, out, makeover::kPurchaseNames, err);
}

}  // namespace core
