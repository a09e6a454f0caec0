#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "platform/async/Detach.h"

namespace velkaro {

// One opening at a time for a page. A tap, button or command that would open a page while the
// page's last opening runs (its next page being made, pushed or presented) opens nothing: two
// copies of the next page would each take the other's place on the way back. The gate opens again
// once the running opening's task has ended, with success or failure. Openings start on the main
// thread; their tasks may end on any.
class OpeningGate {
 public:
  // Calls the opening, which starts it and gives its task, unless the last one still runs. What
  // becomes of the task's failure is the opening's to say.
  template <class F>
  void Open(F&& opening) {
    if (shut_->exchange(true)) return;
    try {
      std::forward<F>(opening)().OnCompleted([shut = shut_] { shut->store(false); });
    } catch (...) {
      shut_->store(false);
      throw;
    }
  }
  // The same for an opening that nobody awaits: its failure goes where Detach sends it.
  template <class F>
  void OpenDetached(F&& opening, std::string origin) {
    Open([&] { return platform::async::Detach(std::forward<F>(opening)(), std::move(origin)); });
  }

 private:
  // Shared with the running opening, which may end after the page has gone.
  const std::shared_ptr<std::atomic<bool>> shut_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace velkaro
