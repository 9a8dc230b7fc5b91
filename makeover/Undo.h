#pragma once
// The makeover's undo: every action of the player that changes the picture
// leaves one step that can take it back, newest first. The play session
// controller keeps the steps of its makeover (GameManager::undo).
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace makeover {

class UndoStep {
 public:
  virtual ~UndoStep() = default;
  // Takes the action back; true when the player can see that something
  // changed (a step whose target is gone or hidden changes nothing she sees).
  virtual bool Undo() = 0;
  // Memory the step holds, in bytes.
  virtual size_t Bytes() const { return 0; }
};

// One action made of several changes (a colour change merges the mask,
// swaps the colour layer and the brush): taken back last change first.
class UndoSteps : public UndoStep {
 public:
  void Add(std::unique_ptr<UndoStep> part);
  bool Undo() override;
  size_t Bytes() const override;
  bool Empty() const { return parts_.empty(); }

 private:
  std::vector<std::unique_ptr<UndoStep>> parts_;
};

class UndoStack {
 public:
  // A child who made thirty changes does not remember the first.
  static constexpr size_t kMaxSteps = 30;

  // The newest step; past kMaxSteps the oldest goes.
  void Push(std::unique_ptr<UndoStep> step);
  // Takes back the newest step that changes something the player sees
  // (steps that change nothing visible go on the way); false when none did.
  bool Undo();
  size_t Count() const { return steps_.size(); }
  bool Empty() const { return steps_.empty(); }
  size_t Bytes() const;
  void Clear() { steps_.clear(); }

 private:
  std::deque<std::unique_ptr<UndoStep>> steps_;
};

}  // namespace makeover
