#include "core/platform/Background.h"

namespace core {

// No threads in a plain page: the work is done here, and its result is
// handed on at the next frame like a worker's would be.
const bool BackgroundWork::kThreads = false;

struct BackgroundWork::State {
  bool result = false;
};

BackgroundWork::BackgroundWork(std::function<bool()> work) : state_(std::make_unique<State>()) {
  state_->result = work();
}

BackgroundWork::~BackgroundWork() = default;

void BackgroundWork::GiveWayToFrames() {}

bool BackgroundWork::Finished() const { return true; }

bool BackgroundWork::Wait() { return state_->result; }

}  // namespace core
