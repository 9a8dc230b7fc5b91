#pragma once
// Prizes waiting to be shown. The tips panel shows one prize at a time; a
// prize won while another is on show (three video spins answered at once, a
// spin cut short, a lucky bag over the wheel) waits here for its turn, so
// every prize that was credited is seen and taken. Sits on the panel canvas.
#include <deque>
#include <functional>

#include "core/scene/Component.h"
#include "shell/Prizes.h"

namespace shell {

class PrizeQueue : public core::Component {
 public:
  // The queue on the panel canvas (added when the canvas lacks one); null
  // when there is no canvas.
  static PrizeQueue* Find();

  void Add(const Prize& prize, std::function<void()> taken);
  // Shows the next prize if the tips panel is free.
  void Pump();
  size_t Waiting() const { return waiting_.size(); }

  void Update() override { Pump(); }

 private:
  struct Entry {
    Prize prize;
    std::function<void()> taken;
  };
  std::deque<Entry> waiting_;
};

}  // namespace shell
