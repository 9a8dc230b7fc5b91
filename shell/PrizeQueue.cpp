/*
 * Hands prizes to the tips panel one at a time, in the order they came. Add and Update both lead
 * to Pump, so a prize shows at once when the panel is free, or on a later update.
 */
#include "shell/PrizeQueue.h"

#include <utility>

#include "core/data/Registry.h"
#include "core/util/Log.h"
#include "shell/TipsPanel.h"
#include "shell/UIManager.h"

namespace shell {


PrizeQueue* PrizeQueue::Find() {
  core::SceneObject* canvas = UIManager::Instance().CanvasTrans();
  if (!canvas) return nullptr;
  if (auto* q = canvas->GetComponent<PrizeQueue>()) return q;
  return canvas->AddComponent<PrizeQueue>();
}

void PrizeQueue::Add(const Prize& prize, std::function<void()> taken) {
  waiting_.push_back({prize, std::move(taken)});
  Pump();
}

void PrizeQueue::Pump() {
  if (waiting_.empty()) return;
  UIManager& ui = UIManager::Instance();
  TipsPanel* tips = ui.GetPanel<TipsPanel>();
  // One on show, or the last one still on its way out: wait for it.
  if (tips && (tips->Hiding() || tips->HasPrize())) return;
  if (!tips) tips = ui.ShowPanel<TipsPanel>();
  if (!tips) {
    core::Log::Warning("no tips panel to show the prizes; they count as taken");
    // The entries are moved out before the callbacks run, since a callback may call Add and change
    // waiting_ during the loop.
    auto all = std::move(waiting_);
    waiting_.clear();
    for (auto& e : all)
      if (e.taken) e.taken();
    return;
  }
  // Removed from the queue before the panel gets it, so a nested Pump can't show it twice.
  Entry next = std::move(waiting_.front());
  waiting_.pop_front();
  tips->UpdateContext(next.prize.type, next.prize.count, std::move(next.taken));
}

}  // namespace shell
