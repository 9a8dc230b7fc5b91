#include "core/platform/Background.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <atomic>
#include <thread>

namespace core {

const bool BackgroundWork::kThreads = true;

namespace {
constexpr int kFramesFirstNice = 10;  // about a tenth of a core beside a busy frame
}  // namespace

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
  // A low share, not none: with only idle time (SCHED_IDLE) a load would
  // wait for as long as any other program keeps the cores busy.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kFramesFirstNice);
#endif
}

bool BackgroundWork::Finished() const { return state_->result.load() >= 0; }

bool BackgroundWork::Wait() {
  if (state_->worker.joinable()) state_->worker.join();
  return state_->result.load() == 1;
}

}  // namespace core
