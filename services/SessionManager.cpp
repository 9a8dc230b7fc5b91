/*
 * Puts the static session values back to the ones their declarations start with, so the two lists
 * must change together.
 */
#include "services/SessionManager.h"

namespace services {

void SessionManager::Reset() {
  SelectedHairs = SelectedDress = SelectedProp = 0;
  soapApplied = false;
  currentScreen.clear();
  isSoundOn = isMusicOn = false;
  Linercolor = 2;
  LinerSelected = "EyeLiner/0/";
  LinerSelectedBrush = 0;
  EyeLashcolor = 2;
  EyeLashSelected = "LashesMaskara/0/";
  EyeLashSelectedBrush = 0;
  SelectedCharacter = 0;
}

}  // namespace services
