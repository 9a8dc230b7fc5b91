/*
 * Keeps each tool's purchase type as text in the preferences, under the key the caller gives. The
 * instance methods pass straight to the static ones, which need no live manager.
 */
#include "makeover/DatabaseManager.h"

#include <string>

#include "core/data/Registry.h"
#include "core/store/Preferences.h"

namespace makeover {

core::InstanceSlot<DatabaseManager> DatabaseManager::instance;


void DatabaseManager::Awake() { instance.Offer(this); }

void DatabaseManager::OnDestroy() { instance.Release(this); }

void DatabaseManager::Store(std::string_view Key, ToolPurchaseType status) {
  // Set alone leaves the change unsaved; Store adds the save, so a single change is written out at
  // once.
  Set(Key, status);
  core::Preferences::Save();
}

void DatabaseManager::Set(std::string_view Key, ToolPurchaseType status) {
  core::Preferences::SetString(Key, ToolPurchaseTypeName(status));
}

ToolPurchaseType DatabaseManager::Read(std::string_view Key) {
  // The default matches neither name below, so a missing key comes out as None.
  std::string v = core::Preferences::GetString(Key, "NULL");
  if (v == "Free") return ToolPurchaseType::Free;
  if (v == "WatchVideo") return ToolPurchaseType::WatchVideo;
  return ToolPurchaseType::None;
}

void DatabaseManager::SaveValue(std::string_view Key, ToolPurchaseType status) { Store(Key, status); }

ToolPurchaseType DatabaseManager::GetValue(std::string_view Key) { return Read(Key); }

}  // namespace makeover
