#include "core/platform/Background.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <thread>

namespace core {

const bool BackgroundWork::kThreads = true;

struct BackgroundWork::State {
  std::atomic<int> result{-1};  // -1 running, 0 failed, 1 done
  std::thread worker;
};

BackgroundWork::BackgroundWork(std::function<bool()> work) : state_(std::make_unique<State>()) {
  State* s = state_.get();
  s->worker = std::thread([s, work = std::move(work)] { s->result.store(work() ? 1 : 0); });
}

BackgroundWork::~BackgroundWork() { Wait(); }

void BackgroundWork::GiveWayToFrames() {
#if defined(__linux__)
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
#endif
}

bool BackgroundWork::Finished() const { return state_->result.load() >= 0; }

bool BackgroundWork::Wait() {
  if (state_->worker.joinable()) state_->worker.join();
  return state_->result.load() == 1;
}

}  // namespace core
