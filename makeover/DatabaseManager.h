#pragma once
// The tool lock store: one stored text per tool, under the tool's ID, naming
// its ToolPurchaseType. Tools reach it through `instance`.
#include <string_view>

#include "core/scene/Component.h"
#include "core/scene/Ref.h"
#include "makeover/Tool.h"

namespace makeover {

class DatabaseManager : public core::Component {
 public:
  static core::InstanceSlot<DatabaseManager> instance;

  void SaveValue(std::string_view Key, ToolPurchaseType status);
  // "Free" -> Free, "WatchVideo" -> WatchVideo, anything else (also nothing
  // stored) -> None. Exact, case-sensitive.
  ToolPurchaseType GetValue(std::string_view Key);

  // The store itself, for a reward whose tool is gone.
  static void Store(std::string_view Key, ToolPurchaseType status);
  // Store without the save: the caller saves once after many.
  static void Set(std::string_view Key, ToolPurchaseType status);
  static ToolPurchaseType Read(std::string_view Key);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace makeover
