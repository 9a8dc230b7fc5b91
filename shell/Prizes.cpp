#include "shell/Prizes.h"

#include <utility>

#include "core/util/Log.h"
#include "shell/BrawnManager.h"
#include "shell/CounterView.h"
#include "shell/TipsPanel.h"
#include "shell/UIManager.h"

namespace shell {

std::string Prize::LogLine() const {
  if (type == 1) return "奖励" + std::to_string(count) + "金币";
  if (type == 2) return "奖励" + std::to_string(count) + "体力";
  return "";
}

void CreditPrize(const Prize& prize) {
  BrawnManager& bm = BrawnManager::Instance();
  if (prize.type == 1) bm.AddCoins(prize.count);
  else if (prize.type == 2) bm.AddBrawns(prize.count);
  else return;
  core::Log::Debug(prize.LogLine());
}

void RefreshMainCounters() {
  CounterView::RefreshBrawn("MainPanel");
  CounterView::RefreshCoins("MainPanel");
}

void ShowPrize(const Prize& prize, std::function<void()> taken) {
  TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>();
  if (!tips) {
    core::Log::Warning("no tips panel to show the prize; it counts as taken");
    if (taken) taken();
    return;
  }
  // A prize still on show keeps its callback: whoever waits for it (the
  // wheel's next spin) is not left waiting when a second prize comes.
  if (auto earlier = std::exchange(tips->GetAction, nullptr))
    taken = [earlier = std::move(earlier), next = std::move(taken)] {
      earlier();
      if (next) next();
    };
  tips->UpdateContext(prize.type, prize.count, std::move(taken));
}

}  // namespace shell
