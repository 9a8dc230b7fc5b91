/*
 * Finds a panel by name and refreshes it; the cast gives null for a missing panel or another kind,
 * and nothing happens.
 */
#include "shell/CounterView.h"

#include "shell/UIManager.h"

namespace shell {

void CounterView::RefreshCoins(std::string_view panel) {
  if (auto* v = dynamic_cast<CounterView*>(UIManager::Instance().GetPanel(panel))) v->ChangeCoins();
}

void CounterView::RefreshBrawn(std::string_view panel) {
  if (auto* v = dynamic_cast<CounterView*>(UIManager::Instance().GetPanel(panel))) v->ChangeBrawn();
}

}  // namespace shell
