#pragma once
// Prizes of the wheel, the nine-cell board and the lucky bags: coins or
// stamina, credited through BrawnManager and shown by the tips panel.
#include <functional>
#include <string>

namespace shell {

struct Prize {
  int type = 0;   // 1 coins, 2 stamina (the tips panel's picture); 0 none
  int count = 0;

  static Prize Coins(int n) { return {1, n}; }
  static Prize Stamina(int n) { return {2, n}; }
  // "奖励100金币", "奖励2体力".
  std::string LogLine() const;
};

// Adds the prize to the balance and writes its log line. Nothing for type 0.
void CreditPrize(const Prize& prize);
// Refreshes the main panel's coins and stamina, when it is live.
void RefreshMainCounters();
// Shows the tips panel with the prize; `taken` runs when the player takes
// it (at once when the tips panel cannot be shown, so nobody waits for ever).
void ShowPrize(const Prize& prize, std::function<void()> taken);

}  // namespace shell
