#pragma once
// A piece of work kept off the main thread where the platform has threads
// (the desktop). A web page without threads does it at once instead.
#include <functional>
#include <memory>

namespace core {

class BackgroundWork {
 public:
  // Starts `work`; its result is what Wait gives.
  explicit BackgroundWork(std::function<bool()> work);
  ~BackgroundWork();  // waits for the work
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  bool Finished() const;
  // Waits for the work to end and gives its result.
  bool Wait();

  // Whether the work runs beside the caller (false: at once, in the constructor).
  static const bool kThreads;
  // Called from inside a piece of work: the thread yields most of a core to
  // the frames drawn meanwhile, so they keep their pace.
  static void GiveWayToFrames();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace core
