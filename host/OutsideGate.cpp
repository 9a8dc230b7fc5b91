#include "host/OutsideGate.h"

#include <utility>

namespace host {
namespace {
OutsideGate::Guard& Current() {
  static OutsideGate::Guard guard;
  return guard;
}
}  // namespace

void OutsideGate::SetGuard(Guard guard) { Current() = std::move(guard); }

void OutsideGate::Pass(Action action) {
  if (!action) return;
  if (Current()) Current()(std::move(action));
  else action();
}

}  // namespace host
