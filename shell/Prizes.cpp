/*
 * Handles a prize in two separate steps: CreditPrize changes the balance at once, while ShowPrize
 * only queues the display, so the balance does not depend on the player taking it.
 */
#include "shell/Prizes.h"

#include <utility>

#include "core/util/Log.h"
#include "shell/BrawnManager.h"
#include "shell/CounterView.h"
#include "shell/PrizeQueue.h"

namespace shell {

std::string Prize::LogLine() const {
  if (type == 1) return "奖励" + std::to_string(count) + "金币";
  if (type == 2) return "奖励" + std::to_string(count) + "体力";
  return "";
}

// Types other than 1 and 2 return before the log line and the refresh.
void CreditPrize(const Prize& prize) {
  BrawnManager& bm = BrawnManager::Instance();
  if (prize.type == 1) bm.AddCoins(prize.count);
  else if (prize.type == 2) bm.AddBrawns(prize.count);
  else return;
  core::Log::Debug(prize.LogLine());
  RefreshMainCounters();
}

void RefreshMainCounters() {
  CounterView::RefreshBrawn("MainPanel");
  CounterView::RefreshCoins("MainPanel");
}

void ShowPrize(const Prize& prize, std::function<void()> taken) {
  PrizeQueue* queue = PrizeQueue::Find();
  // Without a canvas there is no queue to wait in.
  if (!queue) {
    core::Log::Warning("no panel canvas to show the prize; it counts as taken");
    if (taken) taken();
    return;
  }
  queue->Add(prize, std::move(taken));
}

}  // namespace shell
