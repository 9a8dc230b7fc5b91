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

// Adds the prize to the balance, writes its log line and refreshes the main
// panel's counters. Nothing for type 0.
void CreditPrize(const Prize& prize);
// Refreshes the main panel's coins and stamina, when it is live.
void RefreshMainCounters();
// Shows the prize on the tips panel; `taken` runs when the player takes it.
// A prize that comes while another is on show waits for its turn (every
// credited prize is seen). When the tips panel cannot be shown, `taken`
// runs at once, so nobody waits for ever.
void ShowPrize(const Prize& prize, std::function<void()> taken);

}  // namespace shell
