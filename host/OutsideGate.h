#pragma once
// Every action that leaves the game or opens an outside page (the host's
// more-games page and privacy policy, a store page, a mail, the rate-us
// page) passes through here. The grown-up gate of the shared services sits
// in front as the guard; without one the action runs at once.
#include <functional>

namespace host {

class OutsideGate {
 public:
  using Action = std::function<void()>;
  // Receives the action and runs it (or drops it) when it decides.
  using Guard = std::function<void(Action)>;

  // Empty: actions run at once. Gives back the guard it replaces.
  static Guard SetGuard(Guard guard);
  static void Pass(Action action);
};

}  // namespace host
