#pragma once
// Fixed texts of the yes/no popup: one pair for a tool unlocked by a video,
// one for a tool bought with the makeover coins.
#include <string>

namespace frontend {

struct GameConstants {
  static inline const std::string WatchVideoHeading = "Information";
  static inline const std::string WatchVideoMessage = "Watch Video To Unlock This Item.";
  static inline const std::string InAppHeading = "Information";
  static inline const std::string InAppMessage = "Click Yes To Buy This Tool";
};

}  // namespace frontend
