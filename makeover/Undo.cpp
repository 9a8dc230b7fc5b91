/*
 * Runs the player's undo: UndoStack pops its newest steps until one reports a visible change, and
 * UndoSteps lets several changes count as one such step.
 */
#include "makeover/Undo.h"

namespace makeover {

void UndoSteps::Add(std::unique_ptr<UndoStep> part) {
  if (part) parts_.push_back(std::move(part));
}

bool UndoSteps::Undo() {
  bool seen = false;
  // The call stands left of ||, so an earlier part is still taken back after a later one returned
  // true; swapped, short-circuiting would skip it.
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) seen = (*it)->Undo() || seen;
  return seen;
}

size_t UndoSteps::Bytes() const {
  size_t n = sizeof(*this) + parts_.capacity() * sizeof(parts_[0]);
  for (const auto& p : parts_) n += p->Bytes();
  return n;
}

void UndoStack::Push(std::unique_ptr<UndoStep> step) {
  if (!step) return;
  steps_.push_back(std::move(step));
  while (steps_.size() > kMaxSteps) steps_.pop_front();
}

bool UndoStack::Undo() {
  while (!steps_.empty()) {
    // Off the stack first: taking it back may record nothing new, but must
    // never see itself there.
    std::unique_ptr<UndoStep> step = std::move(steps_.back());
    steps_.pop_back();
    if (step->Undo()) return true;
  }
  return false;
}

size_t UndoStack::Bytes() const {
  size_t n = sizeof(*this);
  for (const auto& s : steps_) n += sizeof(s) + s->Bytes();
  return n;
}

}  // namespace makeover
