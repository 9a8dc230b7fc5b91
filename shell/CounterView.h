#pragma once
// A panel that shows the coin balance and the stamina (the main panel, the
// shop). Whoever changes them refreshes the live views.
#include <string_view>

namespace shell {

class CounterView {
 public:
  virtual ~CounterView() = default;
  virtual void ChangeCoins() = 0;
  virtual void ChangeBrawn() = 0;

  // Refreshes the live panel of that type, if it is one of these.
  static void RefreshCoins(std::string_view panel);
  static void RefreshBrawn(std::string_view panel);
};

}  // namespace shell
