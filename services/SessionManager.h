#pragma once
// Values that live for the whole run and are never stored: the chosen
// character, the eyeliner and lash choices, the name of the current screen.
#include <string>

namespace services {

class SessionManager {
 public:
  static inline int SelectedHairs = 0;
  static inline int SelectedDress = 0;
  static inline int SelectedProp = 0;
  static inline bool soapApplied = false;
  static inline std::string currentScreen;
  static inline bool isSoundOn = false;
  static inline bool isMusicOn = false;
  static inline int Linercolor = 2;
  static inline std::string LinerSelected = "EyeLiner/0/";
  static inline int LinerSelectedBrush = 0;
  static inline int EyeLashcolor = 2;
  static inline std::string EyeLashSelected = "LashesMaskara/0/";
  static inline int EyeLashSelectedBrush = 0;
  static inline int SelectedCharacter = 0;

  // Back to the starting values (a new run; tests).
  static void Reset();
};

}  // namespace services
