/*
 * Keeps one guard for the whole program and hands it each non-empty action, or runs the action
 * directly when none is set.
 */
#include "host/OutsideGate.h"

#include <utility>

namespace host {
namespace {
OutsideGate::Guard& Current() {
  static OutsideGate::Guard guard;
  return guard;
}
}  // namespace

OutsideGate::Guard OutsideGate::SetGuard(Guard guard) { return std::exchange(Current(), std::move(guard)); }

void OutsideGate::Pass(Action action) {
  if (!action) return;
  if (Current()) Current()(std::move(action));
  else action();
}

}  // namespace host
